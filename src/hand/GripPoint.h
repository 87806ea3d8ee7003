#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "movable/IGripper.h"
#include "movable/IMovedObject.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

class Animator;
class Camera;
class Collider;
class ControllerMoveCamera;
class Fire;
class Knife;
class MovedObject;
class PointRelease;
class SceneNode;
class Target;

/// The gripper at the end of the arm. Its trigger volume decides what it may take and
/// where it may let go; it runs the grab and release protocol with the object through
/// `IMovedObject`, once per frame after all updates, and carries the knife and the burner.
/// It knows only movable objects and release points; the objects and places of other
/// subsystems (spray cans, wings, foods, the dish...) are their `GripperCase`s, asked at
/// fixed points of the rules below (hand/GripperCase.h says how to add one).
class GripPoint final : public Component, public IChangeStateLevelListener, public IGripper {
 public:
  using State = GripPointState;
  using Stage = ControllerScene::Stage;
  /// Where the claw animation stands.
  enum class AnimationType : std::int32_t { Idle = 0, Grab = 1, GrabEnd = 2, GetKnife = 3 };

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  /// Stores the stage and whether the recipe is strict.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// An interact tap: runs the stored tap action, if any, and clears it.
  void Interact();
  /// From `Raise`: vibrates lightly and goes to `ReadyToRelease`.
  void ReadyToRelease();
  /// Takes up the knife: plays "GetKnife" and turns the camera to the cutting board.
  Knife* ActivateKnife();
  /// Turns the camera back to the scene.
  void DeactivateKnife();

  Target* GetTarget() const;
  void SetTarget(Target* target);
  Stage GetStage() const { return stage_; }
  void SetStage(Stage stage) { stage_ = stage; }
  /// The gripper that the carry protocol hands an object as an IGripper: the only kind.
  static GripPoint& Of(IGripper& gripper);
  SceneNode& GripperNode() const override { return Node(); }
  State state() const override { return state_; }
  void SetState(State state) override { state_ = state; }
  NumberParity numberParity() const { return numberParity_; }
  void SetNumberParity(NumberParity parity) { numberParity_ = parity; }
  AnimationType GetAnimationType() const { return animationType_; }
  /// The object being taken, held or dropped; null when none.
  IMovedObject* CurrentObject() const override { return currentObject_.get(); }
  PointRelease* CurrentPointRelease() const;
  /// The release point handed to the object when it is let go.
  void SetCurrentPointRelease(PointRelease* release);
  /// Offer of an object to take: in `None` or `ReadyToGrab`, an active object the gripper
  /// may take becomes current and the gripper `ReadyToGrab`; when busy, only a log line.
  void ReadyToGrab(IMovedObject* object);
  /// Forgets an object offered but not taken (in `None` or `ReadyToGrab`): back to `None`,
  /// with the grab tap armed for it disarmed. Nothing while the gripper takes or holds one.
  void DropOffer();
  /// Whether the gripper carries an object that may be put down at `release` (where the
  /// release marker shows): from the grab until the release starts.
  bool CarriesObjectFor(const PointRelease& release) const;
  /// A tap would do something here.
  bool HasActionInteract() const { return static_cast<bool>(actionInteract_); }
  Vec3 PositionStartGrab() const { return positionStartGrab; }
  float CountFireNum() const { return countFireNum_; }

  Ref<Knife> knife;
  Ref<Fire> fire;
  std::string nameCurrentObject = "null";
  Rgba colorSelectObject;
  float radiusFire = 0.2f;
  Ref<ControllerMoveCamera> controllerMoveCamera;
  /// What the claw covers on screen is offered as what its volume touches: spheres of
  /// `sightRadius` (0: off) from the claw's middle, `sightDrop` below the gripper, along the
  /// main camera's line of sight for `sightDepth`, meet what lies behind the claw.
  float sightRadius = 0.07f;
  float sightDrop = 0.06f;
  float sightDepth = 0.3f;
  /// How much wider the sight keeps an offer than it makes one.
  static constexpr float kSightKeepShare = 1.5f;
  /// Told when the claw closes on an object ("Grab") and when it lets one go ("Release").
  Action<> onGrab;
  Action<> onRelease;

 private:
  friend void RegisterHandTypes();
  void SetCurrentObject(IMovedObject* object);
  bool IsCorrectStage(const IMovedObject* object) const;
  bool IsFire() const { return stage_ == Stage::FryCutlet || stage_ == Stage::FryPizza; }
  /// What a touched collider means for taking and letting go.
  void ContactRule(SceneNode& other);
  /// Offers the object the claw covers as seen from the camera, while the gripper is free or
  /// holds such an offer; drops that offer once the claw has moved off it.
  void OfferWhatTheClawCovers();
  /// The nearest object the claw covers, seen from the main camera, that the gripper may
  /// take, looked for with spheres of `radius`.
  MovedObject* CoveredObject(float radius);
  void ArmStartGrab();
  void StartGrab();
  void OnReleased();
  void LookForward();
  /// Back to `None` when the object being taken or carried was destroyed.
  void LetGoOfAVanishedObject();
  /// Lets go of an object offered or being taken once the stage it belongs to is over.
  void LeaveAnObjectOfAnotherStage();
  /// `None`, the claw open, no tap armed, the target free; a pending grab step is dropped.
  void StartAfresh();
  /// This frame the gripper keeps its rotation on the arm instead of in the world.
  void TurnWithTheArm();
  void RunFire();
  void VibrateLight();
  static MovedObject* AsMovedObject(IMovedObject* object);

  NumberParity numberParity_ = NumberParity::Even;
  State state_ = State::None;
  // Counts the grabs started, so that a release's delayed reset skips a newer grab.
  std::uint32_t grabSerial_ = 0;
  Ref<IMovedObject> currentObject_;
  bool offeredBySight_ = false;  // the current offer came from what the claw covers
  Ref<Camera> camera_;           // the main camera, found once
  std::vector<Collider*> sightFinds_;
  bool isStrictRecipe_ = true;
  Ref<PointRelease> currentPointRelease_;
  Ref<Animator> animator_;
  AnimationType animationType_ = AnimationType::Idle;
  Ref<Target> target_;
  Stage stage_ = Stage::None;
  std::function<void()> actionInteract_;
  bool oneVibrationInTryStartRelease_ = true;
  Vec3 positionStartGrab;
  float countFireNum_ = 0;  // frames of 1/60 s since the burner last cast
  std::int32_t targetFireNum_ = 10;
};

}  // namespace rg
