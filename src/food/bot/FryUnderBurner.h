#pragma once
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "platform/core/Ref.h"

namespace rg {

class ToastedFoodObject;

/// Holds the empty gripper's burner over a toasted food: steers the target over it, lets go
/// of the stick there and waits until the food is toasted.
class FryUnderBurner : public Goal {
 public:
  explicit FryUnderBurner(Ref<ToastedFoodObject> food);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<ToastedFoodObject> food_;
};

}  // namespace rg
