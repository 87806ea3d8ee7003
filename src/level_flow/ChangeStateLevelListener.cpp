#include "level_flow/ChangeStateLevelListener.h"

#include <algorithm>
#include <stdexcept>

namespace rg {

void ChangeStateLevelListener::Add(IChangeStateLevelListener* listener) {
  if (!listener) return;
  const auto* owner = dynamic_cast<const Object*>(listener);
  if (!owner)
    throw std::invalid_argument(
        "ChangeStateLevelListener::Add: the listener must be a component (an rg::Object), "
        "so that its destruction can be noticed");
  Ref<IChangeStateLevelListener> ref(listener, *owner);
  if (std::find(stateLevelListeners_.begin(), stateLevelListeners_.end(), ref) != stateLevelListeners_.end()) return;
  stateLevelListeners_.push_back(std::move(ref));
}

void ChangeStateLevelListener::OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) {
  // Index loop: a listener may register another one while being notified; the newcomer is
  // then notified too, after those already listed.
  for (std::size_t i = 0; i < stateLevelListeners_.size(); ++i) {
    Ref<IChangeStateLevelListener> listener = stateLevelListeners_[i];
    if (listener) listener->OnChangeStateLevel(stage, isStrictRecipe);
  }
}

}  // namespace rg
