/*
 * Keeps a pile of foods of which only the last has its collider on. The food list and the collider
 * list shrink together as members leave.
 */
#include "food/GroupPreparedFoods.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace rg {

void GroupPreparedFoods::OnAwake() { TakeMembers(Node().GetComponentsInChildren<FoodObject>()); }

void GroupPreparedFoods::TakeMembers(const std::vector<FoodObject*>& members) {
  foodObjects.clear();
  colliders_.clear();
  for (FoodObject* food : members) {
    foodObjects.emplace_back(food);
    if (Collider* collider = food->Node().GetComponent<Collider>()) colliders_.emplace_back(collider);
  }
  // All go off first, so colliders already on in the level cannot stay touchable.
  for (const Ref<Collider>& collider : colliders_) collider->SetEnabled(false);
  EnableLast();
}

void GroupPreparedFoods::EnableLast() {
  if (!colliders_.empty() && colliders_.back()) colliders_.back()->SetEnabled(true);
}

void GroupPreparedFoods::RemoveFoodObject(FoodObject& food) {
  std::erase_if(foodObjects, [&](const Ref<FoodObject>& f) { return f.get() == &food; });
  Collider* own = food.Node().GetComponent<Collider>();
  // Dropped before EnableLast, so that the newly uncovered food is switched on; the leaving food's
  // own collider is then switched on separately.
  std::erase_if(colliders_, [&](const Ref<Collider>& c) { return c.get() == own; });
  EnableLast();
  if (own) own->SetEnabled(true);
}

}  // namespace rg
