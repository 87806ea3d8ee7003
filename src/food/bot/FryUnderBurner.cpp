#include "food/bot/FryUnderBurner.h"

#include "food/ToastedFoodObject.h"
#include "hand/GripPoint.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// How near the target stands over the food's centre before the bot lets go of the stick:
// well inside the burner's reach around it.
constexpr float kOverFood = 0.02f;
}  // namespace

FryUnderBurner::FryUnderBurner(Ref<ToastedFoodObject> food) : food_(std::move(food)) {}

std::string FryUnderBurner::Name() const {
  return "fry " + (food_ ? food_->Node().Name() : std::string("a gone food"));
}

GoalStatus FryUnderBurner::Step(Bot& bot) {
  if (!food_) return GoalStatus::Stuck("the food is gone");
  if (food_->IsToasted()) return GoalStatus::Done();
  if (!bot.Gripper()) return GoalStatus::Stuck("the level has no gripper");
  bot.SteerToward(food_->Node().Position(), kOverFood);
  return GoalStatus::Running();
}

std::string FryUnderBurner::Waiting(Bot& bot) const {
  GripPoint* grip = bot.Gripper();
  if (grip && grip->CurrentObject())
    return "the burner to light: the gripper holds or offers " + grip->CurrentObject()->Transform().Name();
  if (!food_) return "a food that is gone";
  return "the burner to toast " + food_->Node().Name() + " (the target is " +
         std::to_string(bot.PlanarDistance(food_->Node().Position())) + " from it)";
}

}  // namespace rg
