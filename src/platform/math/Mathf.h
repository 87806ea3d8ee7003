#pragma once
// Scalar helpers: degrees at every interface, factors clamped to [0, 1].
#include "platform/math/FloatBuiltins.h"

namespace rg {

namespace Mathf {
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return detail::Min(detail::Max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return detail::Min(detail::Max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Wraps t into [0, length).
inline float Repeat(float t, float length) {
  float r = t - detail::Floor(t / length) * length;
  return r >= length ? 0.0f : r;
}
/// Shortest signed difference from `current` to `target` in degrees, in [-180, 180).
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d >= 180.0f ? d - 360.0f : d;
}
/// How many frames of 1/60 s a frame of `dt` seconds lasts: exactly 1 for a 60 fps frame, so
/// that counts kept in such frames stay the same at 60 fps.
inline float ReferenceFrames(float dt) {
  constexpr float kReferenceRate = 60.0f;
  const float frames = dt * kReferenceRate;
  return detail::Abs(frames - 1.0f) < 1e-4f ? 1.0f : frames;
}
/// The share of the remaining way to cover in a frame of `dt` seconds so that smoothing
/// written as "move `shareAt60` of the way each frame" keeps the same pace per second at any
/// frame rate: exactly `shareAt60` at 1/60 s, 1 - (1 - shareAt60)^(60 dt) otherwise.
inline float FrameShare(float shareAt60, float dt) {
  const float frames = ReferenceFrames(dt);
  if (frames == 1.0f) return shareAt60;
  if (frames <= 0.0f) return 0.0f;
  return 1.0f - detail::Pow(1.0f - Clamp01(shareAt60), frames);
}
}  // namespace Mathf

}  // namespace rg
