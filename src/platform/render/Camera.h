#pragma once
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

class Scene;

/// A perspective camera looking along its node's forward axis. The aspect ratio follows the
/// screen. Screen points are pixels with the origin at the bottom left; viewport points run
/// 0..1 across the screen.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool isMain = false;  // preferred by `Main()`

  /// The main camera of the active scene: the first enabled one marked `isMain`, else the
  /// first enabled one; null when there is none.
  static Camera* Main();
  static Camera* Main(const Scene& scene);

  /// Screen width over height.
  float Aspect() const;
  /// The ray from the near plane through a viewport point.
  Ray ViewportPointToRay(Vec2 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  /// Viewport x, y and the depth along the camera's forward axis in world units.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// Screen x, y in pixels and the depth along the camera's forward axis in world units.
  Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace rg
