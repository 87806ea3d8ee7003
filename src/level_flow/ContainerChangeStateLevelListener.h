#pragma once
#include <vector>

#include "level_flow/ChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// On the level controller's node: the per-node listener components of the level, in the
/// order they hear of a new stage.
class ContainerChangeStateLevelListener : public Component {
 public:
  /// Tells every listed per-node component of the new stage; empty entries are skipped.
  void Notify(ControllerScene::Stage stage, bool isStrictRecipe);

  std::vector<Ref<ChangeStateLevelListener>> stateLevelListeners;
};

}  // namespace rg
