/*
 * Links a node to the stage wiring through components looked up on each call.
 */
#include "level_flow/ChangeStateLevelUtils.h"

#include "level_flow/ChangerStateLevel.h"
#include "level_flow/StageChannel.h"
#include "platform/scene/SceneNode.h"

namespace rg {

ChangeStateLevelListener* ChangeStateLevelUtils::AddChangeStateLevelListener(SceneNode& node,
                                                                             IChangeStateLevelListener* listener) {
  auto* perNode = node.GetComponent<ChangeStateLevelListener>();
  if (perNode) perNode->Add(listener);
  return perNode;
}

void ChangeStateLevelUtils::StageComplete(SceneNode& node) {
  // The channel hears of the report before the changer does, because the changer's subscribers may
  // react to it at once.
  StageChannel::Current().onStageComplete(node);
  if (auto* changer = node.GetComponent<ChangerStateLevel>()) changer->StageComplete();
}

}  // namespace rg
