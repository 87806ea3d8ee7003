#pragma once
#include <cstdint>
#include <functional>

#include "level_flow/ControllerScene.h"
#include "platform/math/Vec3.h"

namespace rg {

class IGripper;
class IGripTarget;
class PointHint;
class PointRelease;
class SceneNode;

/// Whether an object is still in play. `Inactive` objects have been put down at their
/// place and are not taken again until they are spawned anew.
enum class MovedState : std::int32_t {
  Active = 0,
  Inactive = 1,
};

/// Parity of a box wing's index in the box's wing list; the gripper only takes wings of its
/// own parity while the box is being closed.
enum class NumberParity : std::int32_t {
  Even = 0,
  Uneven = 1,
};

/// The gripper's protocol state, `GripPoint::State`. Declared here so that the object
/// contract can name it without the gripper's header.
enum class GripPointState : std::int32_t {
  ReadyToGrab = 0,
  TryStartGrab = 1,
  Grab = 2,
  Raise = 3,
  ReadyToRelease = 4,
  Release = 5,
  None = 6,
};

/// Everything the gripper can hold. The gripper owns the sequence and calls one operation
/// per frame according to its state; the object does the motion and answers through the
/// callback it is given (an empty callback is not called). Callbacks may be invoked on
/// several frames: the gripper's handlers only store a state or a pending tap action.
class IMovedObject {
 public:
  using Callback = std::function<void()>;
  using StateCallback = std::function<void(GripPointState)>;

  virtual ~IMovedObject() = default;

  /// Every frame of the gripper's `Release` state: settle at `pointRelease` (which may be
  /// absent) and call `onReleaseListener` once down.
  virtual void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                         const Callback& onReleaseListener) = 0;
  /// Once, when the claw has closed: attach to `parentTransform`.
  virtual void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) = 0;
  /// Every frame of `ReadyToGrab`: turn the gripper toward the object; call
  /// `completeListener` while it faces it.
  virtual void ReadyToGrab(IGripper& gripPoint, const Callback& completeListener) = 0;
  /// Every frame of `TryStartGrab`: bring gripper and target to the grab point; call the
  /// listener when both are there.
  virtual void TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) = 0;
  /// Every frame of `ReadyToRelease`: decide when the release starts and call the listener
  /// with the gripper's next state.
  virtual void TryStartRelease(IGripper& gripPoint, IGripTarget* target, GripPointState currentState,
                               const StateCallback& tryStartReleaseSuccess) = 0;
  /// Every frame of `Raise`, while held.
  virtual void Raise(IGripper& gripPoint, IGripTarget* target) = 0;

  /// The highlight marker; null for objects without one (box wings).
  virtual PointHint* GetPointHint() const = 0;
  virtual void SetPointHint(PointHint* hint) = 0;
  /// The object's scene node.
  virtual SceneNode& Transform() const = 0;
  /// The stage this object serves.
  virtual ControllerScene::Stage TaskForThisObject() const = 0;
  virtual void SetTaskForThisObject(ControllerScene::Stage stage) = 0;
  /// Whether the object is still in play.
  virtual MovedState movedState() const = 0;
  virtual void SetMovedState(MovedState state) = 0;
};

}  // namespace rg
