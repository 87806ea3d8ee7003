/*
 * Relays a stage in list order; the index loop stays valid if a listener makes the list grow.
 */
#include "level_flow/ContainerChangeStateLevelListener.h"

namespace rg {

void ContainerChangeStateLevelListener::Notify(ControllerScene::Stage stage, bool isStrictRecipe) {
  for (std::size_t i = 0; i < stateLevelListeners.size(); ++i) {
    Ref<ChangeStateLevelListener> listener = stateLevelListeners[i];
    if (listener) listener->OnChangeStateLevel(stage, isStrictRecipe);
  }
}

}  // namespace rg
