/*
 * Builds, combines, inverts and applies 4x4 float transforms. Elements are stored column by
 * column, which puts the translation in m[12] to m[14], and vectors are columns, so A * B applies
 * B first. The builders for affine transforms start from a default matrix, the identity, and write
 * only the elements that differ.
 */
#include "platform/math/Mat4.h"

#include <cmath>

namespace rg {

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Mat4 Mat4::Rotate(Quat q) {
  Mat4 r;
  // Columns are the rotated basis axes.
  Vec3 axes[3] = {q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward()};
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r(row, c) = axes[c][row];
  return r;
}

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = Rotate(rotation);
  // Scaling the columns of the rotation equals multiplying by a scale matrix on the right: a point
  // is scaled, then rotated, then moved.
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r(row, c) *= scale[c];
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // Inverse of a rigid transform: transposed rotation, rotated negative translation.
  Mat4 r = Rotate(rotation).Transposed();
  // An unrotated view at (0, 0, 5) gets the translation (0, 0, -5), which takes its own position
  // to the origin.
  Vec3 t = r.MultiplyVector(-position);
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float near, float far) {
  float f = 1.0f / std::tan(fovYDegrees * 0.5f * Mathf::Deg2Rad);
  Mat4 r;
  // The default diagonal must go: a 1 left at (3, 3) would be added to w, which has to be the view
  // depth alone.
  r.m.fill(0);
  r(0, 0) = f / (aspect > 0 ? aspect : 1.0f);
  r(1, 1) = f;
  // Maps near to -1 and far to 1 after the division by w. With near 1 and far 3 the terms are 2
  // and -3: depth 1 gives -1 / 1, depth 3 gives 3 / 3. Near and far must differ.
  r(2, 2) = (far + near) / (far - near);
  r(2, 3) = -2.0f * far * near / (far - near);
  r(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::Orthographic(float l, float r, float b, float t, float near, float far) {
  Mat4 o;
  // Maps each range to -1..1, so no range may be empty. With l = 0 and r = 4 the scale is 0.5 and
  // the offset -1: 0 goes to -1, 4 to 1.
  o(0, 0) = 2.0f / (r - l);
  o(1, 1) = 2.0f / (t - b);
  o(2, 2) = 2.0f / (far - near);
  o(0, 3) = -(r + l) / (r - l);
  o(1, 3) = -(t + b) / (t - b);
  o(2, 3) = -(far + near) / (far - near);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
      r(row, c) = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

std::array<float, 4> Mat4::MultiplyPoint4(Vec3 p) const {
  Vec3 v = MultiplyPoint3x4(p);
  return {v.x, v.y, v.z, m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  auto c = MultiplyPoint4(p);
  // With w almost zero there is no finite point to return, so the coordinates are left undivided.
  float w = std::fabs(c[3]) > 1e-12f ? c[3] : 1.0f;
  return {c[0] / w, c[1] / w, c[2] / w};
}

// Leaves out the translation, as fits directions and offsets.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r(row, c) = (*this)(c, row);
  return r;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion over 2x2 sub-determinants.
  const auto& a = m;
  // The s terms come from the first two columns, the c terms from the last two; the determinant
  // pairs them up.
  float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2];
  float s2 = a[0] * a[7] - a[4] * a[3], s3 = a[1] * a[6] - a[5] * a[2];
  float s4 = a[1] * a[7] - a[5] * a[3], s5 = a[2] * a[7] - a[6] * a[3];
  float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11];
  float c3 = a[9] * a[14] - a[13] * a[10], c2 = a[8] * a[15] - a[12] * a[11];
  float c1 = a[8] * a[14] - a[12] * a[10], c0 = a[8] * a[13] - a[12] * a[9];
  float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // A matrix this close to singular yields the identity, with no sign to the caller. The limit is
  // absolute: a uniform scale of 1e-7 has determinant 1e-21 and falls under it.
  if (std::fabs(det) < 1e-20f) return Identity();
  float inv = 1.0f / det;
  Mat4 r;
  auto& b = r.m;
  b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
  b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
  b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
  b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
  b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
  b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
  b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
  b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
  b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
  b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
  b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
  b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
  b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
  b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
  b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
  b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
  return r;
}

std::array<float, 9> Mat4::NormalMatrix() const {
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scale. The
  // transpose moves the translation to the bottom row, outside the 3x3 part returned column by
  // column.
  Mat4 it = Inverse().Transposed();
  return {it(0, 0), it(1, 0), it(2, 0), it(0, 1), it(1, 1), it(2, 1), it(0, 2), it(1, 2), it(2, 2)};
}

}  // namespace rg
