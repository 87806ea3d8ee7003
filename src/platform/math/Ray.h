#pragma once
#include "platform/math/Vec3.h"

namespace rg {

/// A half-line from `origin` along the unit `direction`.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};

  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A plane `Dot(normal, p) + distance = 0`.
struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;

  Plane() = default;
  Plane(Vec3 n, Vec3 point) : normal(n.Normalized()), distance(-Vec3::Dot(normal, point)) {}
  /// Distance along the ray to the plane; false when parallel or behind.
  bool Raycast(const Ray& ray, float& enter) const {
    float vdot = Vec3::Dot(ray.direction, normal);
    float ndot = -Vec3::Dot(ray.origin, normal) - distance;
    if (detail::Abs(vdot) < 1e-8f) {
      enter = 0;
      return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
  }
};

}  // namespace rg
