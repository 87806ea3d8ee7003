#pragma once
#include "movable/IMovedObject.h"
#include "platform/core/Action.h"

namespace rg {

class SceneNode;

/// The gripper as the objects it carries see it, handed to them at each step of the carry
/// protocol (IMovedObject): the node its claw hangs from, which they turn toward themselves
/// and back, and the protocol state. The hand's gripper implements it.
class IGripper {
 public:
  virtual ~IGripper() = default;
  /// The node the claw hangs from.
  virtual SceneNode& GripperNode() const = 0;
  virtual GripPointState state() const = 0;
  virtual void SetState(GripPointState state) = 0;
  /// The object being taken, held or dropped; null when none.
  virtual IMovedObject* CurrentObject() const = 0;
};

/// The point the player steers, as carried objects move it: drawn frozen to their grab
/// point, then freed once the object is held. The hand's target implements it.
class IGripTarget {
 public:
  virtual ~IGripTarget() = default;
  virtual SceneNode& TargetNode() const = 0;
  /// Freezes the body (kinematic) or releases it.
  virtual void SetKinematic(bool kinematic) = 0;
};

/// The tap that acts on carried objects (the interact button or a tap on the swipe area),
/// offered by the hand's controller to the objects of its scene.
class IInteractTaps {
 public:
  virtual ~IInteractTaps() = default;
  /// The interact tap action, or null while there is none.
  virtual Action<>* InteractTap() const = 0;
};

}  // namespace rg
