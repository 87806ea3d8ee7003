#pragma once
#include "platform/math/Mathf.h"

namespace rg {

/// A 3D vector of floats. The world is left-handed with y up: +x right, +z forward.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return detail::Sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; the zero vector for (near) zero input.
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
  }
  bool IsFinite() const { return detail::IsFinite(x) && detail::IsFinite(y) && detail::IsFinite(z); }

  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  /// Interpolation with t clamped to [0, 1].
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  /// Spherical interpolation of two vectors taken from the origin: the direction turns along
  /// the great arc and the length goes linearly; t clamped to [0, 1].
  static Vec3 Slerp(Vec3 a, Vec3 b, float t);
  static Vec3 Project(Vec3 v, Vec3 onNormal) {
    float sq = onNormal.SqrMagnitude();
    return sq < 1e-12f ? Vec3{} : onNormal * (Dot(v, onNormal) / sq);
  }
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
  /// Unsigned angle between two directions in degrees (0..180).
  static float Angle(Vec3 a, Vec3 b) {
    float denom = detail::Sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return detail::Acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  /// Angle from a to b about `axis`, signed by the side of the axis (degrees, -180..180).
  static float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    float angle = Angle(a, b);
    return Dot(axis, Cross(a, b)) < 0.0f ? -angle : angle;
  }
  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float sq = v.SqrMagnitude();
    return sq > maxLength * maxLength ? v.Normalized() * maxLength : v;
  }

  /// Equal when the squared length of the difference is below 1e-10.
  bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

inline Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t) {
  t = Mathf::Clamp01(t);
  const float la = a.Magnitude();
  const float lb = b.Magnitude();
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vec3 ua = a / la;
  const Vec3 ub = b / lb;
  const float cosine = Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f);
  const float angle = detail::Acos(cosine);
  const float length = la + (lb - la) * t;
  if (angle < 1e-4f) return LerpUnclamped(ua, ub, t).Normalized() * length;
  Vec3 axisDir;
  if (cosine < -0.9999f) {
    // Opposite vectors: turn about any axis square to them.
    Vec3 side = Cross(ua, Vec3{1, 0, 0});
    if (side.SqrMagnitude() < 1e-6f) side = Cross(ua, Vec3{0, 1, 0});
    axisDir = Cross(side.Normalized(), ua);
  } else {
    axisDir = (ub - ua * cosine).Normalized();
  }
  const float turned = angle * t;
  return (ua * detail::Cos(turned) + axisDir * detail::Sin(turned)) * length;
}

}  // namespace rg
