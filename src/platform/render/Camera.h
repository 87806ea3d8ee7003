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
  float fieldOfView = 60.0f;  // vertical, degrees, on screens at least as wide as `referenceAspect`
  /// The screen shape (width over height) the view is framed for. A narrower screen keeps
  /// the framed width and sees more above and below, instead of losing the sides; 0 keeps
  /// the vertical field of view on every screen.
  float referenceAspect = 9.0f / 16.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool isMain = false;  // preferred by `Main()`

  /// The main camera of the active scene: the first enabled one marked `isMain`, else the
  /// first enabled one; null when there is none.
  static Camera* Main();
  static Camera* Main(const Scene& scene);

  /// Screen width over height.
  float Aspect() const;
  /// The vertical field of view in degrees on a screen of `aspect` (width over height).
  float VerticalFieldOfView(float aspect) const;
  /// The ray from the near plane through a viewport point.
  Ray ViewportPointToRay(Vec2 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  /// Viewport x, y and the depth along the camera's forward axis in world units.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// Screen x, y in pixels and the depth along the camera's forward axis in world units.
  Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace rg
