#pragma once
#include <vector>

#include "food/FoodObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class Collider;

/// Several prepared foods lying together, of which only the last can be touched: each grab
/// uncovers the one before it.
class GroupPreparedFoods : public Component {
 public:
  void Awake() override { OnAwake(); }
  /// A grabbed member leaves the group; the last one left becomes touchable.
  void RemoveFoodObject(FoodObject& food);

  const std::vector<Ref<FoodObject>>& FoodObjects() const { return foodObjects; }

 protected:
  /// Collects the members and their colliders and leaves only the last collider on.
  virtual void OnAwake();
  /// Makes `members` the group, in order, with only the last one's collider on.
  void TakeMembers(const std::vector<FoodObject*>& members);

  std::vector<Ref<FoodObject>> foodObjects;

 private:
  void EnableLast();

  std::vector<Ref<Collider>> colliders_;
};

}  // namespace rg
