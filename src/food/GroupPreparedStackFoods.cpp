/*
 * Fills both stack group types through one shared search, leaving the collider handling to the
 * base group.
 */
#include "food/GroupPreparedStackFoods.h"

#include "food/StackPreparedFoodObject.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
std::vector<FoodObject*> StacksBelow(const SceneNode& node) {
  std::vector<FoodObject*> stacks;
  // Copied one by one, since a vector of derived pointers does not convert to a vector of base
  // pointers.
  for (StackPreparedFoodObject* stack : node.GetComponentsInChildren<StackPreparedFoodObject>())
    stacks.push_back(stack);
  return stacks;
}
}  // namespace

void Scripts::PackObjects::Food::GroupPreparedStackFoods::OnAwake() { TakeMembers(StacksBelow(Node())); }
void UnderscoreScripts::PackObjects::Food::GroupPreparedStackFoods::OnAwake() { TakeMembers(StacksBelow(Node())); }

}  // namespace rg
