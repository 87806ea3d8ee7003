#pragma once
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "platform/core/Ref.h"

namespace rg {

class Dish;
class GratedFoodObject;

/// Grates the held block of cheese: steers it into the dish until the block takes over the
/// arm, lets go of the stick, touches the swipe area once per stroke, each time the last
/// stroke is over, and is done once the block has been let go.
class GrateOverDish : public Goal {
 public:
  GrateOverDish(Ref<GratedFoodObject> block, Ref<Dish> dish);
  std::string Name() const override;
  float TimeLimit() const override { return 60.0f; }
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<GratedFoodObject> block_;
  Ref<Dish> dish_;
  Reaction touch_;
  double lastTouch_ = -1;
  bool started_ = false;
};

}  // namespace rg
