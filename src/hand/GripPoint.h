#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "level_flow/IChangeStateLevelListener.h"
#include "movable/IMovedObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

class Animator;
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
class GripPoint : public Component, public IChangeStateLevelListener {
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
  Stage GetStage() const { return _stage; }
  void SetStage(Stage stage) { _stage = stage; }
  State state() const { return _state; }
  void SetState(State state) { _state = state; }
  NumberParity numberParity() const { return _numberParity; }
  void SetNumberParity(NumberParity parity) { _numberParity = parity; }
  AnimationType GetAnimationType() const { return _animationType; }
  /// The object being taken, held or dropped; null when none.
  IMovedObject* CurrentObject() const { return _currentObject.get(); }
  PointRelease* CurrentPointRelease() const;
  /// A tap would do something here.
  bool HasActionInteract() const { return static_cast<bool>(_actionInteract); }
  Vec3 PositionStartGrab() const { return positionStartGrab; }
  int CountFireNum() const { return _countFireNum; }

  Ref<Knife> knife;
  Ref<Fire> fire;
  std::string nameCurrentObject = "null";
  Rgba colorSelectObject;
  float radiusFire = 0.2f;
  Ref<ControllerMoveCamera> controllerMoveCamera;

 private:
  friend void RegisterHandTypes();
  void SetCurrentObject(IMovedObject* object);
  bool IsCorrectStage(const IMovedObject* object) const;
  bool IsFire() const { return _stage == Stage::FryCutlet || _stage == Stage::FryPizza; }
  /// Offer of an object to take.
  void ReadyToGrab(IMovedObject* object);
  /// What a touched collider means for taking and letting go.
  void ContactRule(SceneNode& other);
  void StartGrab();
  void OnReleased();
  void LookForward();
  void RunFire();
  void VibrateLight();
  static MovedObject* AsMovedObject(IMovedObject* object);

  // Objects and places that later subsystems bring. Each answers "not this case" until the
  // class it names exists; the callers already sit where the case belongs.
  /// Whether `object` is a spray can (SprayObject).
  static bool IsSprayObject(IMovedObject* object);
  /// Whether `object` is a tape roll (ScotchObject).
  static bool IsScotchObject(IMovedObject* object);
  /// Whether `object` is a prepared food (PreparedFoodObject).
  static bool IsPreparedFood(IMovedObject* object);
  /// Whether `object` is a box wing (BoxWing), which may be taken without being a
  /// movable object.
  static bool IsBoxWing(IMovedObject* object);
  /// Whether `release` is the cutting board's release point (CuttingBoardRelease).
  static bool IsCuttingBoardRelease(PointRelease* release);
  /// A sliceable food touching a cutting-board release point: takes it as the release
  /// point and, from `Raise`, goes to `ReadyToRelease`. True when handled.
  bool ContactSliceableOnBoard(SceneNode& other);
  /// During `ClosingBox`: offers a box wing of the gripper's parity. True when `other`
  /// carries a wing (handled whether or not it was offered).
  bool ContactBoxWing(SceneNode& other);
  /// Entry special cases of a carried object: a spray can into its spray group
  /// (`Release`), a tape roll at its start point or a seasoning jar at its place
  /// (`ReadyToRelease`). True when one applied.
  bool EnterCarriedObjectPlace(SceneNode& other);
  /// A prepared food carried into the dish's camera area: slow speed and the camera on the
  /// dish.
  void EnterDishCameraArea(SceneNode& other);
  /// Leaving the dish's camera area with a prepared food: normal speed, camera on the scene.
  void ExitDishCameraArea(SceneNode& other);
  /// Entering a dish (on the node or its parent): area mode in the frying stages, pouring
  /// for the seasoning jar, grating for the grated food, release for a prepared food. True
  /// when handled; false sends `other` to the contact rule.
  bool EnterDish(SceneNode& other);
  /// Leaving a dish with a prepared food: back to `Raise` and the food forgets the dish.
  /// True when handled.
  bool ExitDish(SceneNode& other);
  /// The seasoning jar leaving its jar place (JarPlace).
  bool LeavesJarPlace(SceneNode& other) const;
  /// After a release: a prepared food restores the speed and turns the camera back.
  void AfterReleasePreparedFood(IMovedObject* released);
  /// The burner's cast hit `node`: toasts a toastable food (ToastedFoodObject) there.
  static void ToastFoodAt(SceneNode& node);

  NumberParity _numberParity = NumberParity::Even;
  State _state = State::None;
  Ref<IMovedObject> _currentObject;
  bool _isStrictRecipe = true;
  Ref<PointRelease> _currentPointRelease;
  Ref<Animator> _animator;
  AnimationType _animationType = AnimationType::Idle;
  Ref<Target> _target;
  Stage _stage = Stage::None;
  std::function<void()> _actionInteract;
  bool _oneVibrationInTryStartRelease = true;
  Vec3 positionStartGrab;
  std::int32_t _countFireNum = 0;
  std::int32_t _targetFireNum = 10;
};

}  // namespace rg
