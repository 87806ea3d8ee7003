/*
 * Keeps a weak link to one receiver of completion reports and forwards to it. Report takes the
 * longer way, through ChangeStateLevelUtils, which calls StageComplete on the node's changer;
 * StageComplete must therefore not call Report, or the two would call each other without end.
 */
#include "level_flow/ChangerStateLevel.h"

#include <stdexcept>

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ChangerStateLevel::AddListener(IChangerStateLevel* changer) {
  if (!changer) {
    _changer.reset();
    return;
  }
  // The interface itself is no Object, and Ref needs one to notice the receiver's destruction.
  const auto* owner = dynamic_cast<const Object*>(changer);
  if (!owner)
    throw std::invalid_argument(
        "ChangerStateLevel::AddListener: the changer must be a component (an rg::Object)");
  _changer = Ref<IChangerStateLevel>(changer, *owner);
}

void ChangerStateLevel::StageComplete() {
  if (!_changer) {
    // A content fault: the level's ContainerChangerStateLevel does not list this node.
    Log::Warning(Log::Cat("ChangerStateLevel on '", Node().Path(),
                          "': stage report dropped, no ContainerChangerStateLevel lists this "
                          "changer (add it to changerStateLevels)"));
    return;
  }
  _changer->StageComplete();
}

void ChangerStateLevel::Report() { ChangeStateLevelUtils::StageComplete(Node()); }

}  // namespace rg
