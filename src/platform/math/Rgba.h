/*
 * Holds a colour as four floats, opaque white by default; the constructors store channels as
 * given, without clamping.
 */
#pragma once
#include "platform/math/Mathf.h"

namespace rg {

/// A colour with channels in 0..1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Rgba White() { return {1, 1, 1, 1}; }
  static constexpr Rgba Clear() { return {0, 0, 0, 0}; }

  static Rgba Lerp(Rgba x, Rgba y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // Compares channels exactly, with no tolerance, so a blended colour may differ by rounding.
  bool operator==(const Rgba& o) const = default;
};

}  // namespace rg
