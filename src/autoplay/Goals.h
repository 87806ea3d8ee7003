#pragma once
#include <memory>
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace rg {

class DragSwipe;
class SceneNode;

// The bot's goal primitives. Plans build their goals from these; each takes the scene nodes
// it works with as references, so that a node that disappears counts as absent.

/// Moves the target over `node` (within `within` in the panel's plane) and holds still.
class ReachNode : public Goal {
 public:
  ReachNode(Ref<SceneNode> node, float within = 0.03f);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<SceneNode> node_;
  float within_;
  Vec3 aim_;
  bool aimed_ = false;
};

/// Takes the movable object on `object`: steers over it until the gripper offers it, waits
/// until the gripper faces it (the tap is armed), taps, and is done once it is held.
class GrabObject : public Goal {
 public:
  explicit GrabObject(Ref<SceneNode> object);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<SceneNode> object_;
  Vec3 aim_;
  bool aimed_ = false;
  Reaction tap_;
  double lastTap_ = -1;
};

/// Carries the held `object` over `place` (a node with a release point, or any place the
/// gripper becomes ready to release at), taps to let go and is done once the gripper has
/// let go of it. A place taken up while the gripper was already inside it offers nothing
/// until it is entered again: after a second over it the goal backs off and comes back.
/// A careless player may swipe across the screen while the gripper, tapped, still handles
/// the thing (the tape roll taping the box).
class CarryTo : public Goal {
 public:
  CarryTo(Ref<SceneNode> object, Ref<SceneNode> place);
  ~CarryTo() override;
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<SceneNode> object_;
  Ref<SceneNode> place_;
  Vec3 aim_;
  bool aimed_ = false;
  Reaction tap_;
  double lastTap_ = -1;
  double overPlaceSince_ = -1;  // the target over the place with nothing offered yet
  double backOffUntil_ = -1;
  bool swipeChosen_ = false;
  std::unique_ptr<DragSwipe> swipe_;
};

/// Lets go of the stick and waits `seconds`; with `area`, first moves the target there and
/// keeps it there.
class HoldStill : public Goal {
 public:
  HoldStill(float seconds, Ref<SceneNode> area = {});
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  float seconds_;
  Ref<SceneNode> area_;
  double stillSince_ = -1;
};

/// Taps `count` times, one tap every `interval` seconds: interact (salami slices, grating
/// strokes) or a touch on the swipe area (knife strokes).
class TapEvery : public Goal {
 public:
  enum class Button { Interact, Swipe };
  TapEvery(float interval, int count, Button button = Button::Interact);
  std::string Name() const override;
  float TimeLimit() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  float interval_;
  int count_;
  Button button_;
  int done_ = 0;
  double next_ = -1;
};

/// Pushes the stick up and down `count` times, `period` seconds a swing, then lets go
/// (shaking the seasoning jar).
class ShakeStick : public Goal {
 public:
  ShakeStick(int count, float period = 0.3f);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  int count_;
  float period_;
  int swings_ = 0;
  double next_ = -1;
};

/// Drags one finger on the screen from `from` to `to` (fractions of the screen's width and
/// height, origin bottom left) in `seconds`, `count` times (spinning the box, a swipe).
class DragSwipe : public Goal {
 public:
  DragSwipe(Vec2 from, Vec2 to, float seconds, int count = 1);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Vec2 from_, to_;
  float seconds_;
  int count_;
  int done_ = 0;
  double pressedAt_ = -1;
};

/// Presses the UI button on `button` at the centre of its screen rectangle, once it is
/// shown and nothing lies over it, and lets go on the next frame.
class PressButton : public Goal {
 public:
  explicit PressButton(Ref<SceneNode> button);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<SceneNode> button_;
  Vec2 point_;
  bool pressed_ = false;
  std::string covering_;  // what lay over the button at the last look
};

/// Waits until the level has entered `stage` (a stage that another goal completes late).
class AwaitStage : public Goal {
 public:
  explicit AwaitStage(ControllerScene::Stage stage);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  ControllerScene::Stage stage_;
};

}  // namespace rg
