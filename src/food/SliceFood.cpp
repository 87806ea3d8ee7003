#include "food/SliceFood.h"

#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "platform/physics/RigidBody.h"

namespace rg {

namespace {
// How fast the gripper turns and the target steps toward the slice, per second.
constexpr float kApproachRate = 24.0f;
}  // namespace

void SliceFood::OnAwake() {
  PreparedFoodObject::OnAwake();
  SetMeshLayer(ControllerScene::LayerName(ControllerScene::Layer::PackObject));
}

Vec3 SliceFood::Axis() const {
  switch (side) {
    case Side::Up: return Node().Up();
    case Side::Forward: return Node().Forward();
    case Side::Right: break;
  }
  return Node().Right();
}

Vec3 SliceFood::GetPointGrab() const {
  const Vec3 a = Axis() * distance;
  const Vec3 c = Node().Position();
  const Vec3 plus = c + a;
  const Vec3 minus = c - a;
  return plus.y > minus.y ? plus : minus;
}

void SliceFood::ReadyToGrab(GripPoint& gripPoint, const Callback& completeListener) {
  if (movedState() != MovedState::Active) return;
  SceneNode& grip = gripPoint.Node();
  const Quat look = LookFrom(gripPoint, GetPointRotation());
  if (Quat::Angle(grip.Rotation(), look) > 2.0f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, SmoothingShare(kApproachRate)));
    return;
  }
  if (completeListener) completeListener();
}

void SliceFood::TryStartGrab(GripPoint& gripPoint, Target* target, const Callback& tryStartGrabCompleteListener) {
  if (movedState() != MovedState::Active) return;
  const float factor = SmoothingShare(kApproachRate);
  bool corrected = false;
  SceneNode& grip = gripPoint.Node();
  const Quat look = LookFrom(gripPoint, GetPointRotation());
  if (Quat::Angle(grip.Rotation(), look) > 1.0f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, factor));
    corrected = true;
  }
  if (target) {
    SceneNode& t = target->Node();
    const Vec3 grab = GetPointGrab();
    if (Vec3::Distance(t.Position(), grab) > 0.02f) {
      target->SetKinematic(true);
      t.SetPosition(Vec3::Lerp(t.Position(), grab, factor));
      corrected = true;
    }
  }
  if (!corrected && tryStartGrabCompleteListener) tryStartGrabCompleteListener();
}

void SliceFood::OnGrab(SceneNode& parentTransform, Target* target, Vec3 positionStartGrab) {
  PreparedFoodObject::OnGrab(parentTransform, target, positionStartGrab);
  if (rigidbody) rigidbody->SetKinematic(true);
}

}  // namespace rg
