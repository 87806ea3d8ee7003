/*
 * Passes a burner hit to the toasted food on the hit node; other nodes are ignored.
 */
#include "food/ToastingGripperCase.h"

#include "food/ToastedFoodObject.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ToastingGripperCase::OnBurnerHit(GripPoint&, SceneNode& node) {
  if (auto* food = node.GetComponent<ToastedFoodObject>()) food->Toast();
}

}  // namespace rg
