#pragma once
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// Per-node fan-out of stage changes: the components of its node that registered as
/// listeners, called in the order they registered.
class ChangeStateLevelListener : public Component {
 public:
  /// Registers `listener` (a component or other engine object); a second registration of
  /// the same object is ignored.
  void Add(IChangeStateLevelListener* listener);
  /// Calls every registered listener that still exists, in registration order.
  void OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe);

  std::size_t ListenerCount() const { return stateLevelListeners_.size(); }

 private:
  // Weak: a listener destroyed with its node drops out instead of dangling.
  std::vector<Ref<IChangeStateLevelListener>> stateLevelListeners_;
};

}  // namespace rg
