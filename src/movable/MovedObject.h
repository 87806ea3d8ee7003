#pragma once
#include <functional>

#include "common/TransformStart.h"
#include "movable/IGripper.h"
#include "movable/IMovedObject.h"
#include "movable/PointHint.h"
#include "movable/PointMarkers.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class Collider;
class PointRelease;
class RigidBody;

/// The common behaviour of everything the gripper can pick up (box wings aside): turning
/// the gripper toward itself, bringing the target to its grab point, hanging under the
/// gripper while carried, and dropping onto a release point. Subclasses change a step by
/// overriding its operation.
class MovedObject : public Component, public IMovedObject {
 public:
  using Stage = ControllerScene::Stage;
  /// Horizontal distance from the gripper below which an aim point gives no heading.
  static constexpr float kAimHeadingMinDistance = 0.02f;
  /// Shares of the way a 60 fps frame covers: turning and drawing the target to the grab
  /// point (24 per second), turning upright once raised (10 per second).
  static constexpr float kAlignShare = 24.0f * (1.0f / 60.0f);
  static constexpr float kRaiseShare = 10.0f * (1.0f / 60.0f);
  /// A free body settled this far below its start has left the table: back to its start.
  static constexpr float kFallenBelowStart = 0.3f;
  /// A free body this far below its start has left the level: back at once.
  static constexpr float kFallenOutOfTheWorld = 10.0f;
  /// A dropped object slower than this (units per second) for `kRestingSeconds` has settled.
  static constexpr float kRestingSpeed = 0.05f;
  static constexpr float kRestingSeconds = 1.0f;
  /// How far beyond its release point's box a settled object still counts as put there.
  static constexpr float kPlaceMargin = 0.1f;

  /// `OnAwake`, then the body, collider and hint look-ups. Subclasses with a creation step
  /// of their own override this and find what they need themselves.
  void Awake() override;
  /// The start record, `OnStart`, and one second later the tap subscription.
  void Start() override;
  /// Brings back an object out of play: a free body settled well below its start (or
  /// falling out of the world), or a dropped one settled outside the place it was let go at.
  void FixedUpdate() override;
  /// Touching a soft ball nudges the bodies around it apart.
  void OnCollisionEnter(const Collision& collision) override;

  /// Puts the object back in play at its start, growing into view over 0.5 s.
  virtual void Spawn();
  /// Hook of the creation step; empty here.
  virtual void OnAwake() {}
  /// Hook before the first frame: in play, with its grab and aim markers found.
  virtual void OnStart();

  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  void ReadyToGrab(IGripper& gripPoint, const Callback& completeListener) override;
  void TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) override;
  void TryStartRelease(IGripper& gripPoint, IGripTarget* target, GripPointState currentState,
                       const StateCallback& tryStartReleaseSuccess) override;
  void Raise(IGripper& gripPoint, IGripTarget* target) override;

  PointHint* GetPointHint() const override { return pointHint_.get(); }
  void SetPointHint(PointHint* hint) override { pointHint_ = hint; }
  SceneNode& Transform() const override { return Node(); }
  Stage TaskForThisObject() const override { return taskForThisObject; }
  void SetTaskForThisObject(Stage stage) override { taskForThisObject = stage; }
  MovedState movedState() const override { return currentMovedState; }
  void SetMovedState(MovedState state) override { currentMovedState = state; }

  /// Shows the hint while the object is in play.
  void ActivateHint();
  /// Hides the hint.
  void DeactivateHind();
  /// One step of turning the gripper back to its neutral local rotation.
  void SlerpIdentity(IGripper& gripPoint);
  /// A tap: runs the pending action, if any, and clears it.
  void Interact();

  rg::TransformStart* TransformStart() const { return transformStart_.get(); }
  Collider* GetCollider() const { return collider_.get(); }
  /// The pending interaction, run and cleared by the next tap.
  const std::function<void()>& ActionInteract() const { return actionInteract_; }
  void SetActionInteract(std::function<void()> action) { actionInteract_ = std::move(action); }

  Ref<PointGrab> pointGrab;
  Ref<PointRotation> pointRotation;
  MovedState currentMovedState = MovedState::Active;

 protected:
  /// The upright rotation of the gripper facing `point` (turned about the vertical only).
  static Quat LookFrom(const IGripper& gripPoint, Vec3 point);
  /// From now on, checks that the dropped object settles at `pointRelease` (none: nowhere).
  void WatchDrop(PointRelease* pointRelease);
  /// Looks up the body, the collider and the hint, as the base creation step does.
  void FindParts();

  Ref<RigidBody> rigidbody;

 private:
  friend void RegisterMovableTypes();
  /// The touched node when it is a soft ball (SoftBall), else null.
  static SceneNode* SoftBallOf(SceneNode& other);

  /// Whether the object lies within its release point's box (plus a margin) in plan.
  bool RestsAtItsPlace() const;
  /// Logs why and spawns the object back at its start.
  void ReturnToStart(const char* why);

  Ref<rg::TransformStart> transformStart_;
  Ref<PointHint> pointHint_;
  Ref<Collider> collider_;
  Stage taskForThisObject = Stage::None;
  std::function<void()> actionInteract_;
  bool isOneLookedInRaise = true;
  bool watchingDrop_ = false;
  Ref<PointRelease> droppedAt_;
  float restingSeconds_ = 0;
};

/// Physics helpers shared by the movable objects.
class PhysicsUtils {
 public:
  /// An explosion force of `force` from `transform`'s position on every body whose collider
  /// overlaps the sphere of `radius` there, with an upward modifier of 3.
  static void GenerateExplosion(SceneNode& transform, float force, float radius);
};

}  // namespace rg
