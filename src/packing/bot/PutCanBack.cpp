/*
 * Steers a held spray can to its start place and waits for the gripper to drop it. Losing the can
 * after it was seen held means done; not holding it on the first check means stuck.
 */
#include "packing/bot/PutCanBack.h"

#include "autoplay/Bot.h"
#include "hand/GripPoint.h"
#include "packing/SprayObject.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// How long the can may wait at its place before the bot taps it home.
constexpr double kTapAfter = 0.5;
}  // namespace

PutCanBack::PutCanBack(Ref<SprayObject> can) : can_(std::move(can)) {}

std::string PutCanBack::Name() const { return "put " + (can_ ? can_->Node().Name() : std::string("(gone)")) + " back"; }

GoalStatus PutCanBack::Step(Bot& bot) {
  if (!can_) return GoalStatus::Stuck("the can is gone");
  GripPoint* grip = bot.Gripper();
  if (!grip) return GoalStatus::Stuck("the level has no gripper");
  if (grip->CurrentObject() != can_.get()) {
    bot.Input().ReleaseStick();
    return held_ ? GoalStatus::Done() : GoalStatus::Stuck("the gripper does not hold " + can_->Node().Name());
  }
  held_ = true;
  // The can is still the current object while the gripper lets go, so the goal stops steering but
  // keeps running.
  if (grip->state() == GripPointState::Release) {
    bot.Input().ReleaseStick();  // letting go
    return GoalStatus::Running();
  }
  const TransformStart* place = can_->TransformStart();
  if (!place) return GoalStatus::Stuck(can_->Node().Name() + " has no place to go back to");
  if (bot.SteerToward(place->Position(), 0.004f) > 0.01f) {
    // Moving farther than 0.01 away restarts the wait at the place.
    atPlaceSince_ = -1;
    return GoalStatus::Running();
  }
  if (atPlaceSince_ < 0) atPlaceSince_ = bot.Time();
  // For an arrival at 10.0 s the first tap comes just after 10.5 s, and the next one more than
  // half a second later.
  if (bot.Time() - atPlaceSince_ > kTapAfter && (lastTap_ < 0 || bot.Time() - lastTap_ > kTapAfter)) {
    bot.Input().TapInteract();
    lastTap_ = bot.Time();
  }
  return GoalStatus::Running();
}

std::string PutCanBack::Waiting(Bot& bot) const {
  const TransformStart* place = can_ ? can_->TransformStart() : nullptr;
  if (!place) return "the can or its place is gone";
  return "the target is " + std::to_string(bot.PlanarDistance(place->Position())) + " from the can's place";
}

}  // namespace rg
