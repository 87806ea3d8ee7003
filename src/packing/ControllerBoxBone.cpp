/*
 * Connects one wing to the gripper and to the box's shared count of shut wings. Stick input passes
 * through Move to the wing, and the wing's release listener comes back to OnWingClosed, which
 * raises the count, switches the gripper's parity and completes the stage.
 */
#include "packing/ControllerBoxBone.h"

#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "packing/Box.h"
#include "packing/BoxWing.h"
#include "packing/LookAt.h"
#include "packing/WingPathFollower.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {
constexpr int kWings = 4;
}  // namespace

void ControllerBoxBone::Start() {
  if (Scene* scene = GetScene()) target = scene->FindFirstObjectOfType<Target>();
  pathFollower = Node().GetComponentInChildren<WingPathFollower>();
  // Must follow the target lookup, since the parity is set through the target's gripper.
  Reload();
  if (boxWing) boxWing->onStartReleaseListener.Add(*this, [this] { OnWingClosed(); });
}

void ControllerBoxBone::SetBox(Box* box) { box_ = box; }

NumberParity ControllerBoxBone::GetNumberParityByClosedWings(int closedWing) {
  return closedWing < 2 ? NumberParity::Uneven : NumberParity::Even;
}

void ControllerBoxBone::Reload() { SetGripperParity(GetNumberParityByClosedWings(box_ ? box_->closedWing : 0)); }

bool ControllerBoxBone::CheckBoxClosed() const { return box_ && box_->closedWing == kWings; }

void ControllerBoxBone::SetGripperParity(NumberParity parity) {
  if (target && target->gripPoint) target->gripPoint->SetNumberParity(parity);
}

void ControllerBoxBone::OnWingClosed() {
  if (pathFollower) pathFollower->GoToStart();
  if (!box_) return;
  ++box_->closedWing;
  box_->ReportClosedWings();
  // The parity changes only here: counts 0 and 1 give Uneven, 2 and 3 give Even.
  if (box_->closedWing == 2) SetGripperParity(GetNumberParityByClosedWings(2));
  if (CheckBoxClosed()) ChangeStateLevelUtils::StageComplete(box_->Node());
}

void ControllerBoxBone::Move(Vec3 direction, std::function<void(Vec3)> endMove) {
  // The hinge stays still while it has no target, so it is given the follower before the push.
  if (lookAt && pathFollower) lookAt->target = &pathFollower->Node();
  if (!boxWing) return;
  // The caller's callback runs first, then the gripper is told to let go.
  auto combined = [endMove = std::move(endMove), self = Ref<ControllerBoxBone>(this)](Vec3 point) {
    if (endMove) endMove(point);
    if (self && self->target && self->target->gripPoint) self->target->gripPoint->ReadyToRelease();
  };
  boxWing->Move(direction, std::move(combined));
}

}  // namespace rg
