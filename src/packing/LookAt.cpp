/*
 * Turns a hinge each frame from three world positions, reducing them to side lengths and a height
 * test. Nothing moves until both target and reference are set.
 */
#include "packing/LookAt.h"

#include "platform/core/Log.h"

namespace rg {

float LookAt::Yaw(Vec3 t, Vec3 s, Vec3 o) {
  const float a = Vec3::Distance(t, s);
  const float b = Vec3::Distance(o, s);
  const float c = Vec3::Distance(t, o);
  const float alpha = ControllerHandPlatform::Triangle::GetAngle(b, c, a, 0.0f);
  const Vec3 middle = (t + s) * 0.5f;
  // Side lengths give an angle without direction, so height picks the side: 30 degrees stays 30
  // with the target above the reference, otherwise becomes 330.
  return t.y > middle.y ? alpha : 360.0f - alpha;
}

void LookAt::Update() {
  if (state != State::Move || !target || !startTransform_) return;
  const Vec3 t = target->Position();
  const Vec3 s = startTransform_->Position();
  const Vec3 o = Node().Position();
  Node().SetLocalRotation(Quat::Euler(0.0f, Yaw(t, s, o), 0.0f));
  if (!log) return;
  triangle_ =
      ControllerHandPlatform::Triangle(Vec3::Distance(t, s), Vec3::Distance(o, s), Vec3::Distance(t, o), triangle_);
  Log::Info(Log::Cat("LookAt ", Node().Name(), ": ", triangle_.angle.alpha, " ", triangle_.angle.beta, " ",
                     triangle_.angle.gamma));
}

}  // namespace rg
