#include "platform/render/Camera.h"

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"

namespace rg {

namespace {
// Half extents of the view at unit depth.
Vec2 HalfExtents(const Camera& c) {
  const float aspect = c.Aspect();
  float tanHalf = std::tan(c.VerticalFieldOfView(aspect) * 0.5f * Mathf::Deg2Rad);
  return {tanHalf * aspect, tanHalf};
}
}  // namespace

Camera* Camera::Main() {
  Scene* scene = SceneHost::CurrentScene();
  return scene ? Main(*scene) : nullptr;
}

Camera* Camera::Main(const Scene& scene) {
  // Asked for every frame (by the view, the input, components that face the camera): the
  // cameras are gathered only when the scene's structure changed, and nothing is allocated.
  // One thread plays.
  static std::vector<Camera*> cameras;
  static std::uint64_t gathered = 0;
  if (gathered != scene.StructureVersion()) {
    cameras.clear();
    for (int i = 0; i < scene.RootCount(); ++i) scene.Root(i)->CollectInChildren<Camera>(cameras, true);
    gathered = scene.StructureVersion();
  }
  Camera* first = nullptr;
  for (Camera* c : cameras) {
    if (!c->Enabled() || !c->Node().ActiveInHierarchy()) continue;
    if (c->isMain) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::Aspect() const {
  Vec2 s = Input::ScreenSize();
  return s.x > 0 && s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::VerticalFieldOfView(float aspect) const {
  // Narrower screens widen the vertical angle: 60 degrees framed at 0.5625 becomes about 71.6 at
  // 0.45, since 0.577 * 1.25 = 0.722.
  if (referenceAspect <= 0 || aspect <= 0 || aspect >= referenceAspect) return fieldOfView;
  // Same half-width at unit depth as on the reference screen: tan(h) * aspect = tan(f) * reference.
  const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * referenceAspect / aspect;
  return 2.0f * std::atan(tanHalf) * Mathf::Rad2Deg;
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  Vec2 half = HalfExtents(*this);
  Vec3 local{(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, 1.0f};
  const SceneNode& n = Node();
  Quat q = n.Rotation();
  // local has depth 1, so scaling it by nearClipPlane puts the ray's origin on the near plane.
  return Ray(n.Position() + q * (local * nearClipPlane), q * local);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec2 s = Input::ScreenSize();
  return ViewportPointToRay({s.x > 0 ? screen.x / s.x : 0, s.y > 0 ? screen.y / s.y : 0});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const SceneNode& n = Node();
  Vec3 local = Quat::Inverse(n.Rotation()) * (world - n.Position());
  // Avoids dividing by zero in the camera's own plane while keeping the sign. Points behind have a
  // negative depth, which mirrors x and y, so check z before using them.
  float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
  Vec2 half = HalfExtents(*this);
  return {(local.x / (depth * half.x) + 1) * 0.5f, (local.y / (depth * half.y) + 1) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = Input::ScreenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

}  // namespace rg
