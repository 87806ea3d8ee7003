/*
 * Gives 2D points and directions value arithmetic: the plain operators return new vectors, the
 * compound ones change the vector in place. Length, distance and equality all build on
 * SqrMagnitude, which needs no square root.
 */
#pragma once
#include "platform/math/FloatBuiltins.h"

namespace rg {

/// A 2D vector of floats (screen and UI coordinates, stick directions).
struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // `s` must not be zero; Normalized checks its length before dividing here.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return detail::Sqrt(SqrMagnitude()); }
  // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing: (3, 4)
  // becomes (0.6, 0.8), (0, 0) stays as it is.
  Vec2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vec2{};
  }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }

  /// Equal when the squared length of the difference is below 1e-10.
  bool operator==(Vec2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace rg
