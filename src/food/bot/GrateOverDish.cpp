#include "food/bot/GrateOverDish.h"

#include "food/Dish.h"
#include "food/GratedFoodObject.h"
#include "food/PointReleaseCheese.h"
#include "hand/GripPoint.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {

using BlockState = GratedFoodObject::State;

// Seconds between two touches at least, so that one stroke is never asked for twice.
constexpr double kTouchGap = 0.1;
// How near the dish's centre the bot steers the block; the block takes over on entering.
constexpr float kOverDish = 0.01f;

// Where to steer: the grater's place over the dish, else the dish's centre.
Vec3 Aim(const Dish& dish) {
  if (auto* point = dish.Node().GetComponentInChildren<PointReleaseCheese>()) return point->Node().Position();
  if (BasisOfDish* basis = dish.BasisOfDish()) return basis->Node().Position();
  return dish.Node().Position();
}

}  // namespace

GrateOverDish::GrateOverDish(Ref<GratedFoodObject> block, Ref<Dish> dish)
    : block_(std::move(block)), dish_(std::move(dish)) {}

std::string GrateOverDish::Name() const {
  return "grate " + (block_ ? block_->Node().Name() : std::string("a gone block")) + " over the dish";
}

GoalStatus GrateOverDish::Step(Bot& bot) {
  // The block shrinks away and is destroyed once it has been let go.
  if (!block_ || block_->movedState() == MovedState::Inactive)
    return started_ ? GoalStatus::Done() : GoalStatus::Stuck("the block is gone");
  if (!dish_) return GoalStatus::Stuck("the dish is gone");
  if (!started_) {
    if (block_->GetState() == BlockState::None) {
      GripPoint* grip = bot.Gripper();
      const IMovedObject* held = grip ? grip->CurrentObject() : nullptr;
      if (!held || &held->Transform() != &block_->Node())
        return GoalStatus::Stuck("the gripper does not hold " + block_->Node().Name());
      bot.SteerToward(Aim(*dish_), kOverDish);
      return GoalStatus::Running();
    }
    started_ = true;
  }
  // The block steers the arm now; a held stick would also keep it from being let go.
  bot.Input().ReleaseStick();
  const bool strokeWanted = block_->GetState() == BlockState::WaitGrateFinish && block_->isOneGrateComplete &&
                            (lastTouch_ < 0 || bot.Time() - lastTouch_ >= kTouchGap);
  if (touch_.Due(bot, strokeWanted)) {
    bot.Input().TouchSwipe();
    lastTouch_ = bot.Time();
    touch_.Reset();
  }
  return GoalStatus::Running();
}

std::string GrateOverDish::Waiting(Bot& bot) const {
  if (!block_) return "a block that is gone";
  switch (block_->GetState()) {
    case BlockState::None:
      return started_ ? "the gripper to let go of the grated block"
                      : "the block to come into the dish (the target is " +
                            std::to_string(dish_ ? bot.PlanarDistance(Aim(*dish_)) : -1.0f) + " from the grater)";
    case BlockState::StartGrate:
    case BlockState::Grate:
      return "the arm to reach the grater";
    case BlockState::WaitGrateFinish:
      break;
  }
  const auto* controller = block_->Controller();
  const std::size_t left = controller ? controller->Slices().size() : 0;
  return "the strokes to end (" + std::to_string(left) + " slice(s) left)";
}

}  // namespace rg
