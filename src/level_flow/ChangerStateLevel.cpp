/*
 * Passes a node's completion report to the single changer registered with it. Report takes the
 * longer way through ChangeStateLevelUtils, which comes back to StageComplete on this same node.
 */
#include "level_flow/ChangerStateLevel.h"

#include <stdexcept>

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ChangerStateLevel::AddListener(IChangerStateLevel* changer) {
  if (!changer) {
    changer_.reset();
    return;
  }
  // The reference tracks its target's lifetime through the Object base, so a changer without one
  // is rejected.
  const auto* owner = dynamic_cast<const Object*>(changer);
  if (!owner)
    throw std::invalid_argument("ChangerStateLevel::AddListener: the changer must be a component (an rg::Object)");
  changer_ = Ref<IChangerStateLevel>(changer, *owner);
}

void ChangerStateLevel::StageComplete() {
  // Empty before registration, after a null was registered, or once the changer is destroyed.
  if (!changer_) {
    // A content fault: the level's ContainerChangerStateLevel does not list this node.
    Log::Warning(Log::Cat("ChangerStateLevel on '", Node().Path(),
                          "': stage report dropped, no ContainerChangerStateLevel lists this "
                          "changer (add it to changerStateLevels)"));
    return;
  }
  changer_->StageComplete();
}

void ChangerStateLevel::Report() { ChangeStateLevelUtils::StageComplete(Node()); }

}  // namespace rg
