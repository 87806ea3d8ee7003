#pragma once
#include "platform/math/Vec3.h"

namespace rg {

/// A rotation quaternion. Euler angles (x, y, z) in degrees mean: about z, then x, then y
/// (q = qy * qx * qz); read-back returns angles in [0, 360).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  /// Rotation of `degrees` about `axis` (need not be unit length).
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation whose forward axis points along `forward` with `up` as close to up as possible;
  /// a zero forward gives the identity.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// Shortest rotation that turns direction `from` into `to`.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  static Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees (0..180) of the rotation that takes `a` to `b`.
  static float Angle(Quat a, Quat b);
  /// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
  static Quat Lerp(Quat a, Quat b, float t);
  /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);

  Quat Normalized() const;
  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  bool IsFinite() const;

  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Rotates a vector.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  /// Equal when the dot product exceeds 0.999999.
  bool operator==(Quat o) const { return Dot(*this, o) > 0.999999f; }
};

}  // namespace rg
