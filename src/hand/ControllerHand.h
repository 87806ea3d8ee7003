#pragma once
#include "level_flow/IChangeStateLevelListener.h"
#include "movable/IGripper.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"

namespace rg {

class ChainIKSolver;
class ControllerSwipe;
class GripPoint;
class Joystick;
class Joystick3D;
class PanelMoving;
class Target;
struct Collision;

/// The single controller of the robot arm: turns the stick into motion of the target along
/// the active panel (or of a box wing while one is being folded), lets the arm's solver run
/// only while the target moves, and offers the player's input to the rest of the game.
class ControllerHand : public Component, public IChangeStateLevelListener, public IInteractTaps {
 public:
  using Stage = ControllerScene::Stage;
  /// How far in from a flat panel's edge the target stops (world units).
  static constexpr float kPanelEdgeMargin = 0.02f;
  /// How long a free target may go without touching its active panel before it is put back.
  static constexpr double kLostPanelSeconds = 0.5;

  /// Becomes the level's controller and registers as a stage listener.
  void Awake() override;
  /// Finds the sticks, the swipe area, the solver and the target, and wires them up.
  void Start() override;
  /// Pulls and pushes the target, or moves the wing; brings back a target that lost its
  /// panel; sets the solver's move flag.
  void Update() override;
  /// Keeps a free target within its flat panel's face on every physics step.
  void FixedUpdate() override;
  /// Passes the stage on to the gripper.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// The controller of the running level, or null.
  static ControllerHand* Instance() { return SceneSingleton<ControllerHand>::Current(); }
  /// The stick direction: the screen joystick's (x, y, 0), else the 3D stick's, else zero.
  static Vec3 Direction();
  /// Whether the stick is let go; false without a controller or a stick.
  static bool IsJoystickUp();
  /// The swipe area's press action, or null without a controller or swipe area.
  static Action<>* Touch();
  /// The interact tap action, or null without a controller or swipe area.
  static Action<>* Interact();
  /// This controller's interact tap action, or null without a swipe area.
  Action<>* InteractTap() const override;

  /// The active panel: the last one the target reported touching; null before that.
  PanelMoving* ActivePanel() const;
  Target* GetTarget() const;
  ChainIKSolver* Solver() const;

  Ref<GripPoint> gripPoint;

 private:
  void OnNewCollision(const Collision& collision, Component& component);
  /// Replays and the bot hold the input's virtual stick axis; while held it drives the
  /// screen joystick as a finger would, and letting it go releases the joystick.
  void FeedVirtualStick();
  void SetStage(Stage stage);
  /// Whether the target is free and its active panel is switched on.
  bool TargetRestsOnPanel(const Target& target) const;
  /// The stick's push along a flat panel without what would carry the target off the panel's
  /// face, into the arm's stand or out of the camera's view.
  Vec3 KeepPushInBounds(Target& target, const PanelMoving& panel, Vec3 push) const;
  /// A free target that has not touched its active panel for `kLostPanelSeconds` (it slid
  /// off, or the panel moved away) goes back to where it last touched it.
  void BringBackLostTarget(Target& target);

  Ref<PanelMoving> panelMoving_;
  Ref<ChainIKSolver> controllersHandPlatform_;
  Ref<Target> target_;
  Ref<Joystick> joystick_;
  Ref<Joystick3D> joystick3D_;
  Ref<ControllerSwipe> controllerSwipe_;
  Stage stage_ = Stage::None;
  bool virtualStickHeld_ = false;
  double lastPanelContactTime_ = 0;
  Vec3 lastPanelContactLocal_;  // in the active panel's own space, so it moves with the panel
};

}  // namespace rg
