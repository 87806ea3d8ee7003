#pragma once
#include <array>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rg {

/// A 4x4 matrix of floats acting on column vectors, stored column by column (as GL expects).
/// Element (row r, column c) is `m[c * 4 + r]`.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Scale(Vec3 s);
  static Mat4 Rotate(Quat q);
  /// Translation * rotation * scale: the local-to-parent transform of a node.
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
  /// World-to-view transform of a camera at `position` with `rotation`: the view looks
  /// along +z, +x right, +y up (left-handed, like the world).
  static Mat4 View(Vec3 position, Quat rotation);
  /// Perspective projection of a left-handed view (looking along +z) into GL clip space:
  /// depth `near` maps to -1, `far` to +1. `fovYDegrees` is the vertical field of view.
  static Mat4 Perspective(float fovYDegrees, float aspect, float near, float far);
  /// Orthographic projection of the box [l, r] x [b, t] x [near, far] of a left-handed view.
  static Mat4 Orthographic(float l, float r, float b, float t, float near, float far);

  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  /// Transforms a point (w = 1) without the perspective divide.
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  /// Transforms a point with the perspective divide.
  Vec3 MultiplyPoint(Vec3 p) const;
  /// Transforms a direction (w = 0).
  Vec3 MultiplyVector(Vec3 v) const;
  /// Clip-space coordinates (x, y, z, w) of a point.
  std::array<float, 4> MultiplyPoint4(Vec3 p) const;

  Mat4 Transposed() const;
  /// The inverse; the identity when the matrix is singular.
  Mat4 Inverse() const;
  /// Upper 3x3 inverse-transpose, column by column: turns object normals into world normals.
  std::array<float, 9> NormalMatrix() const;
};

}  // namespace rg
