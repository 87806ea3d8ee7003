/*
 * Drives the bot through shutting one box wing. Step waits with the stick released until the wing
 * is handed over, runs a grab goal until that is done, and from then on passes its steps to Push.
 * Push holds the stick along the wing's forward until the wing stops taking pushes and the gripper
 * has dropped it.
 */
#include "packing/bot/FoldWing.h"

#include "autoplay/Bot.h"
#include "autoplay/Goals.h"
#include "hand/GripPoint.h"
#include "packing/BoxForward.h"
#include "packing/BoxWing.h"
#include "packing/WingPathFollower.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// In GoToTarget the follower places its node by the pushed fraction; during GoToEnd its Update
// overwrites that fraction, so an earlier push would be lost.
bool HandedToPlayer(const BoxWing& wing) {
  return wing.IsRotate() && wing.PathFollower && wing.PathFollower->state_ == WingPathFollower::State::GoToTarget;
}
}  // namespace

FoldWing::FoldWing(Ref<BoxWing> wing) : wing_(std::move(wing)) {}

std::string FoldWing::Name() const { return "fold " + (wing_ ? wing_->Node().Name() : std::string("(gone)")); }

GoalStatus FoldWing::Step(Bot& bot) {
  if (!wing_) return GoalStatus::Stuck("the wing is gone");
  GripPoint* grip = bot.Gripper();
  if (!grip) return GoalStatus::Stuck("the level has no gripper");
  if (grabbed_) return Push(bot);
  if (!HandedToPlayer(*wing_)) {
    bot.Input().ReleaseStick();
    return GoalStatus::Running();
  }
  // The grab goal is made once and kept, so its progress carries over between steps.
  if (grab_.empty()) grab_.push_back(std::make_unique<GrabObject>(Ref<SceneNode>(&wing_->Node())));
  const GoalStatus status = grab_.front()->Step(bot);
  if (status.kind == GoalStatus::Kind::Done) grabbed_ = true;
  return status.kind == GoalStatus::Kind::Stuck ? status : GoalStatus::Running();
}

GoalStatus FoldWing::Push(Bot& bot) {
  GripPoint* grip = bot.Gripper();
  const bool held = grip->CurrentObject() == wing_.get();
  // This comes before the grip check because losing the wing is a failure only while it still
  // takes pushes.
  if (!wing_->IsRotate()) {
    // It let itself go: hands off the stick until the gripper has let go of it.
    bot.Input().ReleaseStick();
    return held ? GoalStatus::Running() : GoalStatus::Done();
  }
  if (!held) return GoalStatus::Stuck("the gripper let go of the wing before it was shut");
  const Vec3 f = wing_->boxForward ? wing_->boxForward->Forward().Normalized() : Vec3::Forward();
  bot.Input().Stick({f.x, f.z});
  return GoalStatus::Running();
}

std::string FoldWing::Waiting(Bot& bot) const {
  if (!wing_) return "the wing is gone";
  if (!HandedToPlayer(*wing_) && !grabbed_) return "the wing is not open yet";
  if (!grabbed_ && !grab_.empty()) return grab_.front()->Waiting(bot);
  const float fraction = wing_->PathFollower ? wing_->PathFollower->PersentTraveledDistance() : -1.0f;
  return "pushing, the wing is at " + std::to_string(fraction) + " of its path";
}

}  // namespace rg
