/*
 * Turns a drag in the scene into a handle tilt and a stick direction. A press opens the way for
 * drags, each drag stores the clamped offset from the base, and a release lets Update clear it and
 * swing the handle upright.
 */
#include "hand/Joystick3D.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/Time.h"

namespace rg {

// A zero force returns early to avoid dividing by it. With force 0.3, an offset of (0.15, -0.18,
// 0) scales to (0.5, -0.6, 0) and gives (-0.5, -0.36, 0).
Vec3 Joystick3D::Direction() const {
  if (force == 0.0f) return Vec3::Zero();
  const Vec3 v = direction / force;
  const float sign = v.y < 0.0f ? -1.0f : 1.0f;
  return {-v.x, sign * (v.y * v.y + v.z * v.z), 0.0f};
}

void Joystick3D::OnPointerDown(const PointerEventData&) {
  isJoystickUp = false;
  stateMove_ = StateMove::Move;
  state_ = State::Down;
}

void Joystick3D::OnPointerUp(const PointerEventData&) {
  isJoystickUp = true;
  stateMove_ = StateMove::LookStart;
  state_ = State::Up;
}

void Joystick3D::OnDrag(const PointerEventData&) {
  Log::Info("Drag");
  if (state_ != State::Down) return;
  Camera* camera = Camera::Main();
  if (!camera) return;
  const Ray ray = camera->ScreenPointToRay(Input::RightmostPoint());
  float enter = 0;
  if (!JoystickPlane().Raycast(ray, enter)) return;
  Log::Info("Drag Down");
  const Vec3 base = Node().Position();
  mousePos = ray.GetPoint(enter);
  direction = Vec3::ClampMagnitude(mousePos - base, force);
  positionJoystick = base + direction;
  if (handler) handler->LookAt(positionJoystick);
}

void Joystick3D::Update() {
  if (stateMove_ != StateMove::LookStart) return;
  direction = Vec3::Zero();
  if (handler)
    handler->SetRotation(
        Quat::Slerp(handler->Rotation(), Quat::LookRotation(Node().Up()), Mathf::FrameShare(0.2f, Time::DeltaTime())));
}

}  // namespace rg
