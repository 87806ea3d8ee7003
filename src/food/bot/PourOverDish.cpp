/*
 * Steers the held jar toward the dish until the jar reports Shake, then frees the stick and counts
 * the settling time. In the jar plan it runs between the grab and the shaking.
 */
#include "food/bot/PourOverDish.h"

#include "food/Dish.h"
#include "food/JarSeasonings.h"
#include "hand/GripPoint.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// The target's glide to the pour point takes 0.5 s; a little more lets it settle.
constexpr double kSettleSeconds = 0.6;
}  // namespace

PourOverDish::PourOverDish(Ref<JarSeasonings> jar, Ref<Dish> dish) : jar_(std::move(jar)), dish_(std::move(dish)) {}

std::string PourOverDish::Name() const { return "pour from the jar over the dish"; }

GoalStatus PourOverDish::Step(Bot& bot) {
  if (!jar_) return GoalStatus::Stuck("the jar is gone");
  if (!dish_) return GoalStatus::Stuck("the dish is gone");
  GripPoint* grip = bot.Gripper();
  // Checked on every step, so losing the jar while settling also ends in Stuck.
  if (!grip || grip->CurrentObject() != jar_.get()) return GoalStatus::Stuck("the gripper does not hold the jar");
  if (jar_->GetState() != JarSeasonings::State::Shake) {
    bot.SteerToward(dish_->Node().Position(), 0.01f);
    return GoalStatus::Running();
  }
  bot.Input().ReleaseStick();
  // Set once, on the first step that sees Shake; a start at 12.0 s gives Done on the first step at
  // 12.6 s or later.
  if (pouringSince_ < 0) pouringSince_ = bot.Time();
  return bot.Time() - pouringSince_ >= kSettleSeconds ? GoalStatus::Done() : GoalStatus::Running();
}

std::string PourOverDish::Waiting(Bot& bot) const {
  if (!jar_ || !dish_) return "a jar and a dish that are gone";
  return "the jar to start pouring (the target is " + std::to_string(bot.PlanarDistance(dish_->Node().Position())) +
         " from the dish)";
}

}  // namespace rg
