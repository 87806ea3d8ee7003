#pragma once
#include <functional>

#include "hand/IWingBone.h"
#include "movable/IMovedObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class Box;
class BoxWing;
class LookAt;
class Target;
class WingPathFollower;

/// One per wing: passes the stick to its wing while the player folds it, counts the wing
/// when it lets itself go, steers which wings the gripper may take next (the odd ones, then
/// the even ones) and completes the closing with the fourth wing.
class ControllerBoxBone : public Component, public IWingBone {
 public:
  /// Finds the level's target and this wing's follower, sets the gripper's parity and
  /// listens for the wing's release.
  void Start() override;

  /// The box this bone belongs to; given by the box when it is created.
  void SetBox(Box* box);
  /// Sets the gripper's parity again from the box's count of shut wings.
  void Reload();
  /// `Uneven` while fewer than two wings are shut, `Even` from then on.
  static NumberParity GetNumberParityByClosedWings(int closedWing);
  /// All four wings are shut.
  bool CheckBoxClosed() const;
  void Move(Vec3 direction, std::function<void(Vec3)> endMove) override;

  Ref<Target> target;
  Ref<WingPathFollower> pathFollower;
  Ref<LookAt> lookAt;
  Ref<BoxWing> boxWing;

 private:
  void SetGripperParity(NumberParity parity);
  /// The wing's release began: it glides shut and is counted.
  void OnWingClosed();

  Ref<Box> box_;
};

}  // namespace rg
