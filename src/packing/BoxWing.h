#pragma once
#include <functional>

#include "movable/IMovedObject.h"
#include "movable/PointMarkers.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

class BoxForward;
class Collider;
class ControllerBoxBone;
class LookAt;
class WingPathFollower;

/// One of the box's four wings: grabbable, but never carried away. While held, the stick
/// pushes it along its path; once pushed most of the way shut it breaks off the player's
/// control, the gripper lets go at once and the follower glides the rest of the way.
class BoxWing : public Component, public IMovedObject {
 public:
  using Stage = ControllerScene::Stage;

  /// Finds the forward tracker, hinge and bone controller above, the collider on the node
  /// and the grab and aim markers below.
  void Awake() override;
  void Update() override;

  /// Accepts moves again and re-arms the one-time release listener (each time the box opens).
  void Reload();
  /// The player's stick `direction` while the wing is held; `endMove` is told when it breaks off.
  void Move(Vec3 direction, std::function<void(Vec3)> endMove);
  /// Whether the wing still takes the player's pushes.
  bool IsRotate() const { return isRotate; }

  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  void ReadyToGrab(IGripper& gripPoint, const Callback& completeListener) override;
  void TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) override;
  void TryStartRelease(IGripper& gripPoint, IGripTarget* target, GripPointState currentState,
                       const StateCallback& tryStartReleaseSuccess) override;
  void Raise(IGripper& gripPoint, IGripTarget* target) override;

  PointHint* GetPointHint() const override { return nullptr; }
  void SetPointHint(PointHint*) override {}
  SceneNode& Transform() const override { return Node(); }
  Stage TaskForThisObject() const override { return Stage::None; }
  void SetTaskForThisObject(Stage) override {}
  MovedState movedState() const override { return MovedState::Active; }
  void SetMovedState(MovedState) override {}

  void SetNumberParity(NumberParity parity) { numberParity = parity; }
  ControllerBoxBone* controllerBoxBone() const { return controllerBoxBone_.get(); }

  NumberParity numberParity = NumberParity::Even;
  Ref<BoxForward> boxForward;
  Ref<WingPathFollower> PathFollower;
  Ref<LookAt> lookAt;
  Vec3 project;
  Vec3 forward;
  Vec3 startPointWing;
  Ref<PointGrab> pointGrab;
  Ref<PointRotation> pointRotation;
  bool inverse = false;
  Action<> onStartReleaseListener;

 private:
  friend void RegisterPackingTypes();
  /// The push has folded the wing far enough: it stops taking moves and lets itself go.
  void Break();
  Vec3 AimPoint() const;
  Vec3 GrabPoint() const;

  bool log = false;
  Ref<Collider> collider_;
  bool isRotate = true;
  std::function<void(Vec3)> endMove_;
  Ref<ControllerBoxBone> controllerBoxBone_;
  bool isOneInvokeStartReleaseListener = true;
};

}  // namespace rg
