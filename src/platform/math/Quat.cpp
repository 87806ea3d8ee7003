/*
 * Builds, blends and reads back rotation quaternions. AngleAxis, LookRotation and FromToRotation
 * return the identity when a direction they need is too short to normalise. The blends and Angle
 * rely on q and -q being the same rotation, and so compare by the sign or size of the dot product.
 */
#include "platform/math/Quat.h"

#include <cmath>

namespace rg {

namespace {

// Brings the signed results of asin and atan2 into [0, 360): -30 becomes 330.
float WrapDegrees(float deg) {
  float r = Mathf::Repeat(deg, 360.0f);
  // Values a hair below 360 read as 0 so that read-back is stable.
  return r > 360.0f - 1e-4f ? 0.0f : r;
}

// Rotation from an orthonormal basis given as the matrix columns (right, up, forward).
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // The trace is 4w² - 1, so a positive one means |w| > 0.5 and a divisor above 2. Otherwise the
  // largest diagonal entry picks the largest of x, y and z, which keeps the divisor away from
  // zero. A half turn about y has diagonal (-1, 1, -1): s = 4 and y = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first. EulerAngles reads its matrix entries for this same order, so
  // the two must change together.
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  // In this left-handed world up x forward is right; swapping the operands would mirror the basis.
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r.SqrMagnitude() == 0.0f) {
    // Forward is parallel to up: any right axis perpendicular to forward will do.
    r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
    r = Vec3::Cross(r, f).Normalized();
  }
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  float d = Vec3::Dot(a, b);
  // For opposite directions both the cross product and 1 + d vanish, so the axis is lost; a half
  // turn about any axis square to `a` does the job.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // Normalising (cross, 1 + dot) halves the angle without trigonometry: at 90 degrees, sine part 1
  // and w = 1 both become 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::fabs(Dot(a, b));
  // Rotations less than about 0.16 degrees apart count as equal, in step with operator==.
  if (d > 0.999999f) return 0.0f;
  return 2.0f * std::acos(std::fmin(d, 1.0f)) * Mathf::Rad2Deg;
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quat q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
         a.w + (sign * b.w - a.w) * t};
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Below about 1.8 degrees of theta the sine used as divisor gets close to zero, so a normalised
  // linear blend takes over.
  if (d > 0.9995f) {
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quat Quat::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vec3 Quat::EulerAngles() const {
  // Matrix entries of the rotation; q = qy * qx * qz gives m12 = -sin(x).
  float m12 = 2.0f * (y * z - w * x);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ax, ay, az;
  if (std::fabs(sx) > 0.99999f) {
    // Gimbal lock: z is folded into y.
    ax = std::asin(sx);
    // With z taken as 0, m00 is cos(y) and m20 is -sin(y).
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m20 = 2.0f * (x * z - w * y);
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  } else {
    float m02 = 2.0f * (x * z + w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    ax = std::asin(sx);
    // Both arguments carry the factor cos(x), positive here, so it cancels. As x stays within
    // -90..90, Euler(120, 0, 0) reads back as (60, 180, 180).
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  }
  return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg), WrapDegrees(az * Mathf::Rad2Deg)};
}

bool Quat::IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

}  // namespace rg
