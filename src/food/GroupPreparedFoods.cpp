/*
 * Keeps a list of foods and a list of their colliders, of which just the last is enabled, so the
 * foods are taken from the end backwards. TakeMembers fills both lists, and RemoveFoodObject takes
 * a food out of both and uncovers the new last one.
 */
#include "food/GroupPreparedFoods.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace rg {

void GroupPreparedFoods::OnAwake() { TakeMembers(Node().GetComponentsInChildren<FoodObject>()); }

void GroupPreparedFoods::TakeMembers(const std::vector<FoodObject*>& members) {
  foodObjects.clear();
  _colliders.clear();
  for (FoodObject* food : members) {
    foodObjects.emplace_back(food);
    if (Collider* collider = food->Node().GetComponent<Collider>()) _colliders.emplace_back(collider);
  }
  for (const Ref<Collider>& collider : _colliders) collider->SetEnabled(false);
  EnableLast();
}

void GroupPreparedFoods::EnableLast() {
  if (!_colliders.empty() && _colliders.back()) _colliders.back()->SetEnabled(true);
}

void GroupPreparedFoods::RemoveFoodObject(FoodObject& food) {
  std::erase_if(foodObjects, [&](const Ref<FoodObject>& f) { return f.get() == &food; });
  Collider* own = food.Node().GetComponent<Collider>();
  std::erase_if(_colliders, [&](const Ref<Collider>& c) { return c.get() == own; });
  EnableLast();
  // The removed food may have come from the middle with its collider still off; in the hand it
  // needs it on.
  if (own) own->SetEnabled(true);
}

}  // namespace rg
