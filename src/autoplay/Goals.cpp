/*
 * Plays the bot's primitive moves one frame at a time, from steering, grabbing and carrying to
 * tapping, dragging and pressing a button. A Step reads the scene, sends this frame's input and
 * returns at once, so progress lives in the goal's fields, where a start time below zero means not
 * started. GrabObject and CarryTo follow the gripper's state and share the helpers for aiming and
 * tap timing. CarryTo also runs a DragSwipe inside itself. Waiting changes nothing and only words
 * a report.
 */
#include "autoplay/Goals.h"

#include <cstdio>

#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "movable/IMovedObject.h"
#include "movable/PointRelease.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

namespace {

using State = GripPointState;

// How far the bot aims beside a node's centre, at most.
constexpr float kAimSpread = 0.012f;
// The least time between two taps for the same thing, so that a tap that did nothing is
// repeated but taps never pile up.
constexpr double kRetap = 0.6;
// How long a carry waits over its place for the gripper to offer the release, and how far
// and how long it then backs off to enter the place again.
constexpr double kOverPlaceWait = 1.0;
constexpr float kBackOff = 0.15f;
constexpr double kBackOffSeconds = 0.6;
// How often a careless player swipes while the gripper handles what it was tapped to let go.
constexpr float kSwipeWhileHandledChance = 0.5f;

const char* StateName(State s) {
  switch (s) {
    case State::ReadyToGrab:
      return "ReadyToGrab";
    case State::TryStartGrab:
      return "TryStartGrab";
    case State::Grab:
      return "Grab";
    case State::Raise:
      return "Raise";
    case State::ReadyToRelease:
      return "ReadyToRelease";
    case State::Release:
      return "Release";
    case State::None:
      return "None";
  }
  return "?";
}

std::string Label(const Ref<SceneNode>& node) { return node ? node->Name() : std::string("(gone)"); }

bool Holds(const GripPoint& grip, const SceneNode& node) {
  const IMovedObject* current = grip.CurrentObject();
  return current && &current->Transform() == &node;
}

std::string Distance(float d) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", d);
  return text;
}

// The gripper's state and the target's distance to `node`, for a stuck line.
std::string Situation(Bot& bot, const Ref<SceneNode>& node) {
  GripPoint* grip = bot.Gripper();
  if (!grip) return "the level has no gripper";
  std::string text = std::string("the gripper is in ") + StateName(grip->state());
  if (const IMovedObject* current = grip->CurrentObject()) text += " with " + current->Transform().Name();
  if (node) text += ", the target is " + Distance(bot.PlanarDistance(node->Position())) + " from " + node->Name();
  return text;
}

// Picks the aim point beside `node` once per goal.
Vec3 AimAt(Bot& bot, const SceneNode& node, Vec3& aim, bool& aimed) {
  // The offset is drawn once and kept in the caller's fields, while the node's position is read
  // again on each call, so the aim follows a moving node without jumping about. A caller that has
  // set aimed beforehand keeps its own offset, as CarryTo does.
  if (!aimed) {
    aim = bot.AimOffset(kAimSpread);
    aimed = true;
  }
  return node.Position() + aim;
}

// A careless player lets go anywhere the place takes it: near an end of its trigger box (the
// ends of the cutting board), else a little beside its centre.
Vec3 CarelessAim(Bot& bot, const SceneNode& place) {
  // Only a release point takes a thing anywhere in its volume (a taping start does not).
  if (!place.GetComponent<PointRelease>()) return bot.AimOffset(kAimSpread);
  if (const BoxCollider* box = place.GetComponent<BoxCollider>()) {
    // For a box 0.4 wide in local x, half.x is 0.2 and the spot lies 0.10 to 0.18 from the box's
    // centre toward either end. In z it stays within 0.6 of the half size.
    const Vec3 half = box->Size() * 0.5f;
    const float side = bot.CarelessChance(0.5f) ? 1.0f : -1.0f;
    const Vec3 local = box->Center() + Vec3{side * half.x * bot.CarelessUniform(0.5f, 0.9f), 0.0f,
                                            half.z * bot.CarelessUniform(-0.6f, 0.6f)};
    // Turned into a world offset from the node, because AimAt adds the node's position again.
    return place.TransformPoint(local) - place.Position();
  }
  return bot.AimOffset(kAimSpread * 3.0f);
}

// The reaction is asked on every call, even within the gap after a tap, so that it keeps following
// the condition. After a tap at 10.0 the next can come at 10.6. lastTap changes only when a tap is
// granted, and CarryTo relies on that.
bool TapDue(Bot& bot, Reaction& reaction, bool condition, double& lastTap) {
  if (!reaction.Due(bot, condition)) return false;
  if (lastTap >= 0 && bot.Time() - lastTap < kRetap) return false;
  lastTap = bot.Time();
  return true;
}

}  // namespace

// ReachNode

ReachNode::ReachNode(Ref<SceneNode> node, float within) : node_(std::move(node)), within_(within) {}
std::string ReachNode::Name() const { return "reach " + Label(node_); }

GoalStatus ReachNode::Step(Bot& bot) {
  if (!node_) return GoalStatus::Stuck("the node is gone");
  // Steers to half the allowed distance, so that the target settles inside the limit rather than
  // on its edge. The distance is measured to the aim point: with the default 0.03 and an aim 0.012
  // aside, the target may end up to 0.042 from the node's centre.
  const float left = bot.SteerToward(AimAt(bot, *node_, aim_, aimed_), within_ * 0.5f);
  if (left <= within_) {
    bot.Input().ReleaseStick();
    return GoalStatus::Done();
  }
  return GoalStatus::Running();
}

std::string ReachNode::Waiting(Bot& bot) const { return Situation(bot, node_); }

// GrabObject

GrabObject::GrabObject(Ref<SceneNode> object) : object_(std::move(object)) {}
std::string GrabObject::Name() const { return "grab " + Label(object_); }

GoalStatus GrabObject::Step(Bot& bot) {
  if (!object_) return GoalStatus::Stuck("the object is gone");
  GripPoint* grip = bot.Gripper();
  if (!grip) return GoalStatus::Stuck("the level has no gripper");
  const State state = grip->state();
  const bool ours = Holds(*grip, *object_);
  if (ours && (state == State::Raise || state == State::ReadyToRelease)) return GoalStatus::Done();
  if (!ours && (state == State::Raise || state == State::ReadyToRelease || state == State::Grab))
    return GoalStatus::Stuck("the gripper holds " + grip->CurrentObject()->Transform().Name());
  if (ours) {
    // Offered: keep still while the gripper turns toward it, then tap once it faces it.
    bot.Input().ReleaseStick();
    if (state == State::ReadyToGrab && TapDue(bot, tap_, grip->HasActionInteract(), lastTap_))
      bot.Input().TapInteract();
    return GoalStatus::Running();
  }
  tap_.Reset();
  bot.SteerToward(AimAt(bot, *object_, aim_, aimed_), 0.004f);
  return GoalStatus::Running();
}

std::string GrabObject::Waiting(Bot& bot) const { return Situation(bot, object_); }

// CarryTo

CarryTo::CarryTo(Ref<SceneNode> object, Ref<SceneNode> place) : object_(std::move(object)), place_(std::move(place)) {}
// Defined here because the header only forward-declares DragSwipe ahead of CarryTo, and unique_ptr
// needs the complete type to delete it.
CarryTo::~CarryTo() = default;
std::string CarryTo::Name() const { return "carry " + Label(object_) + " to " + Label(place_); }

GoalStatus CarryTo::Step(Bot& bot) {
  if (!object_) return GoalStatus::Stuck("the object is gone");
  if (!place_) return GoalStatus::Stuck("the place is gone");
  GripPoint* grip = bot.Gripper();
  if (!grip) return GoalStatus::Stuck("the level has no gripper");
  if (swipe_) {  // finished first, so that the finger is lifted
    if (swipe_->Step(bot).kind != GoalStatus::Kind::Running) swipe_.reset();
    return GoalStatus::Running();
  }
  // Losing the object has two meanings: after a tap of ours it is the success this goal waits for,
  // before one it is a failure. This is why lastTap_ must not be set without a tap.
  if (!Holds(*grip, *object_)) {
    if (lastTap_ >= 0) return GoalStatus::Done();  // let go after our tap
    return GoalStatus::Stuck("the gripper does not hold " + object_->Name());
  }
  // Must come before AimAt runs below, which would otherwise draw the ordinary close aim and keep
  // it.
  if (!aimed_ && bot.Careless()) {
    aim_ = CarelessAim(bot, *place_);
    aimed_ = true;
  }
  // swipeChosen_ is set before the draw, so a refusal is final too and the chance is taken once
  // per carry, not on every frame. Raise is left out because the goal still has to steer there.
  if (bot.Careless() && lastTap_ >= 0 && !swipeChosen_ && grip->state() != State::Raise) {
    swipeChosen_ = true;
    if (bot.CarelessChance(kSwipeWhileHandledChance))
      swipe_ = std::make_unique<DragSwipe>(Vec2{bot.CarelessUniform(0.1f, 0.4f), 0.4f},
                                           Vec2{bot.CarelessUniform(0.6f, 0.9f), 0.45f}, 0.3f);
  }
  if (swipe_) return GoalStatus::Running();  // from the next frame on
  switch (grip->state()) {
    case State::Raise: {
      tap_.Reset();
      const Vec3 aim = AimAt(bot, *place_, aim_, aimed_);
      // Backing off heads for a point 0.15 along x from the aim. If the target reaches the place
      // at 5.0 and gets no offer, the goal backs off just after 6.0 and turns back about 0.6 s
      // later. overPlaceSince_ is cleared so that the wait starts afresh.
      if (bot.Time() < backOffUntil_) {
        bot.SteerToward(aim + Vec3{kBackOff, 0.0f, 0.0f}, 0.004f);
        break;
      }
      if (bot.SteerToward(aim, 0.004f) > 0.01f) {
        overPlaceSince_ = -1;
      } else if (overPlaceSince_ < 0) {
        overPlaceSince_ = bot.Time();
      } else if (bot.Time() - overPlaceSince_ > kOverPlaceWait) {
        backOffUntil_ = bot.Time() + kBackOffSeconds;
        overPlaceSince_ = -1;
      }
      break;
    }
    case State::ReadyToRelease:
      // A careless player goes on to its chosen spot before letting go.
      if (bot.Careless() && bot.SteerToward(AimAt(bot, *place_, aim_, aimed_), 0.004f) > 0.01f) break;
      bot.Input().ReleaseStick();
      if (TapDue(bot, tap_, true, lastTap_)) bot.Input().TapInteract();
      break;
    default:
      bot.Input().ReleaseStick();  // letting go
      break;
  }
  return GoalStatus::Running();
}

std::string CarryTo::Waiting(Bot& bot) const { return Situation(bot, place_); }

// HoldStill

HoldStill::HoldStill(float seconds, Ref<SceneNode> area) : seconds_(seconds), area_(std::move(area)) {}
std::string HoldStill::Name() const { return "hold still" + (area_ ? " over " + area_->Name() : std::string()); }

GoalStatus HoldStill::Step(Bot& bot) {
  bool inside = true;
  // If the area's node disappears during the wait, the goal goes on as one without an area: it
  // lets go of the stick and keeps counting.
  if (area_) {
    inside = bot.SteerToward(area_->Position(), 0.02f) <= 0.02f;
  } else {
    bot.Input().ReleaseStick();
  }
  // Leaving the area clears the count, so the stillness must be unbroken. For a hold of 1 s,
  // arriving at 3.0, slipping out at 3.5 and returning at 3.8 ends at 4.8.
  if (!inside) {
    stillSince_ = -1;
    return GoalStatus::Running();
  }
  if (stillSince_ < 0) stillSince_ = bot.Time();
  return bot.Time() - stillSince_ >= seconds_ ? GoalStatus::Done() : GoalStatus::Running();
}

std::string HoldStill::Waiting(Bot& bot) const { return Situation(bot, area_); }

// TapEvery

TapEvery::TapEvery(float interval, int count, Button button) : interval_(interval), count_(count), button_(button) {}
std::string TapEvery::Name() const {
  return (button_ == Button::Swipe ? "touch the swipe area " : "tap ") + std::to_string(count_) + " times";
}
// Grows with the work, at twice the nominal time plus 10 s: 40 taps at 0.5 s get 50 s, more than
// the usual 30.
float TapEvery::TimeLimit() const { return 10.0f + interval_ * static_cast<float>(count_) * 2.0f; }

GoalStatus TapEvery::Step(Bot& bot) {
  if (done_ >= count_) return GoalStatus::Done();
  if (next_ < 0) next_ = bot.Time() + bot.ReactionDelay();
  if (bot.Time() >= next_) {
    if (button_ == Button::Swipe)
      bot.Input().TouchSwipe();
    else
      bot.Input().TapInteract();
    ++done_;
    // Counted from the actual tap, so a slow frame delays the later taps instead of bunching them.
    next_ = bot.Time() + interval_ + bot.Uniform(0.0f, 0.05f);
  }
  return GoalStatus::Running();
}

std::string TapEvery::Waiting(Bot&) const { return std::to_string(done_) + " of " + std::to_string(count_) + " taps"; }

// ShakeStick

ShakeStick::ShakeStick(int count, float period) : count_(count), period_(period) {}
std::string ShakeStick::Name() const { return "shake the stick " + std::to_string(count_) + " times"; }

GoalStatus ShakeStick::Step(Bot& bot) {
  if (swings_ >= 2 * count_) {
    bot.Input().ReleaseStick();
    return GoalStatus::Done();
  }
  if (next_ < 0 || bot.Time() >= next_) {
    // Even swings push up and odd ones down, so a count of 3 makes six swings.
    bot.Input().Stick(swings_ % 2 == 0 ? Vec2{0, 1} : Vec2{0, -1});
    ++swings_;
    next_ = bot.Time() + period_ + bot.Uniform(0.0f, 0.05f);
  }
  return GoalStatus::Running();
}

std::string ShakeStick::Waiting(Bot&) const {
  return std::to_string(swings_ / 2) + " of " + std::to_string(count_) + " shakes";
}

// DragSwipe

DragSwipe::DragSwipe(Vec2 from, Vec2 to, float seconds, int count)
    : from_(from), to_(to), seconds_(seconds), count_(count) {}
std::string DragSwipe::Name() const { return "drag on the screen " + std::to_string(count_) + " times"; }

GoalStatus DragSwipe::Step(Bot& bot) {
  if (done_ >= count_) return GoalStatus::Done();
  const Vec2 screen = Input::ScreenSize();
  auto at = [&](float f) {
    const Vec2 p = from_ + (to_ - from_) * f;
    return Vec2{p.x * screen.x, p.y * screen.y};
  };
  if (pressedAt_ < 0) {
    pressedAt_ = bot.Time();
    bot.Input().Press(at(0));
    return GoalStatus::Running();
  }
  // A duration of zero skips the division and lifts the finger on the step after the press.
  const float f = seconds_ > 0 ? static_cast<float>((bot.Time() - pressedAt_) / seconds_) : 1.0f;
  // A frame that comes late still lifts the finger exactly at the end point. Clearing pressedAt_
  // lets the next Step begin another drag or, once the count is reached, finish.
  if (f >= 1.0f) {
    bot.Input().Release(at(1));
    pressedAt_ = -1;
    ++done_;
  } else {
    bot.Input().Drag(at(f));
  }
  return GoalStatus::Running();
}

std::string DragSwipe::Waiting(Bot&) const {
  return std::to_string(done_) + " of " + std::to_string(count_) + " drags";
}

// PressButton

PressButton::PressButton(Ref<SceneNode> button) : button_(std::move(button)) {}
std::string PressButton::Name() const { return "press " + Label(button_); }

GoalStatus PressButton::Step(Bot& bot) {
  if (!button_) return GoalStatus::Stuck("the button is gone");
  // Handled before the visibility check, so a button that hides itself on being pressed still gets
  // its release, at the point where it was pressed.
  if (pressed_) {
    bot.Input().Release(point_);
    return GoalStatus::Done();
  }
  if (!button_->ActiveInHierarchy()) return GoalStatus::Running();  // not shown yet
  const RectTransform* rect = button_->GetComponent<RectTransform>();
  const Canvas* canvas = button_->GetComponentInParent<Canvas>();
  if (!rect || !canvas) return GoalStatus::Stuck(button_->Name() + " is not a widget on a canvas");
  // Canvas units become screen pixels: a centre of (100, 50) at scale 2 gives (200, 100).
  point_ = rect->WorldRect().Center() * canvas->ScaleFactor();
  // A finger would hit whatever lies on top (a fading splash, a menu): wait until the
  // button itself is under the point.
  covering_.clear();
  if (EventSystem* events = bot.GetScene().FindSystem<EventSystem>()) {
    const SceneNode* hit = events->Raycast(point_).node;
    // The ray may hit a child of the button, such as a label, so the parents are climbed. Ending
    // at null means that the point does not belong to the button.
    const SceneNode* n = hit;
    while (n && n != button_.get()) n = n->Parent();
    if (!n) {
      covering_ = hit ? hit->Name() : "nothing that takes the press";
      return GoalStatus::Running();
    }
  }
  bot.Input().Press(point_);
  pressed_ = true;
  return GoalStatus::Running();
}

std::string PressButton::Waiting(Bot&) const {
  // Asked first, because covering_ may be left over from an earlier look, before the button was
  // hidden.
  if (button_ && !button_->ActiveInHierarchy()) return button_->Name() + " is not shown";
  if (!covering_.empty())
    return "the point of " + (button_ ? button_->Name() : std::string("the button")) + " hits " + covering_;
  return "the press";
}

// AwaitStage

AwaitStage::AwaitStage(ControllerScene::Stage stage) : stage_(stage) {}
std::string AwaitStage::Name() const { return "await " + ControllerScene::StageName(stage_); }

GoalStatus AwaitStage::Step(Bot& bot) {
  // Stops a push left over from an earlier goal, so the target does not drift during the wait.
  bot.Input().ReleaseStick();
  return bot.Stage() == stage_ ? GoalStatus::Done() : GoalStatus::Running();
}

std::string AwaitStage::Waiting(Bot& bot) const { return "the level is in " + ControllerScene::StageName(bot.Stage()); }

}  // namespace rg
