/*
 * Checks the matrix type against the same work done by hand with quaternions and vectors. The
 * first test builds a matrix from each pose, applies it to points, undoes it with the inverse and
 * tries its normal matrix. The second places a camera and checks where view and projection send
 * points on its axes and edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mat4.h"

namespace rg {
namespace {

void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

struct Pose {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};
// Uneven and mirrored scales are included because normals transformed like plain directions would
// tilt under the one, and the other flips handedness.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, -2, 3}, {30, 45, 60}, {1, 1, 1}},
    {{-4, 0.5f, 7}, {-80, 10, 200}, {2, 0.5f, 3}},
    {{0, 0, 0}, {0, 90, 0}, {-1, 1, 1}},  // mirrored
};

TEST(Mat4Test, TrsActsLikeScaleThenRotateThenMoveAndInvertsBack) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(testing::Message() << p.euler.x << "," << p.euler.y << "," << p.euler.z);
    Quat q = Quat::Euler(p.euler);
    Mat4 m = Mat4::TRS(p.position, q, p.scale);
    Mat4 inv = m.Inverse();
    for (Vec3 v : points) {
      ExpectVec(m.MultiplyPoint3x4(v), q * Vec3::Scale(v, p.scale) + p.position);
      ExpectVec(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v);
      // Unlike a point, a vector is not moved by the position.
      ExpectVec(m.MultiplyVector(v), q * Vec3::Scale(v, p.scale));
    }
    Mat4 id = m * inv;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-4f);
    // Normals stay perpendicular to transformed surface directions.
    auto nm = m.NormalMatrix();
    Vec3 n{0, 1, 0}, t{1, 0, 0};
    // The nine numbers are stored column by column, so x of the result uses elements 0, 3 and 6.
    Vec3 wn{nm[0] * n.x + nm[3] * n.y + nm[6] * n.z, nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
            nm[2] * n.x + nm[5] * n.y + nm[8] * n.z};
    EXPECT_NEAR(Vec3::Dot(wn, m.MultiplyVector(t)), 0.0f, 1e-4f);
  }
}

TEST(Mat4Test, ViewAndPerspectiveFollowTheLeftHandedCamera) {
  // A camera at (1, 2, -5) turned 90 degrees right looks along +x; its right is -z.
  Vec3 eye{1, 2, -5};
  Quat rot = Quat::Euler(0, 90, 0);
  Mat4 view = Mat4::View(eye, rot);
  // Four units ahead of the camera becomes z = 4, so view space looks along +z.
  ExpectVec(view.MultiplyPoint3x4(eye + Vec3{4, 0, 0}), {0, 0, 4});
  ExpectVec(view.MultiplyPoint3x4(eye + Vec3{0, 0, -1}), {1, 0, 0});
  ExpectVec(view.MultiplyPoint3x4(eye + Vec3{0, 1, 0}), {0, 1, 0});

  const float fov = 60, aspect = 0.5f, n = 0.3f, f = 100;
  Mat4 proj = Mat4::Perspective(fov, aspect, n, f);
  // Half the view's height at distance 1. At distance 10 the top edge is therefore at 10 * t and
  // the side edge at that times the aspect, which is width over height.
  float t = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  struct Case {
    Vec3 viewPoint, ndc;
  };
  // Depth runs from -1 at the near plane to 1 at the far plane. It is not linear between them, so
  // the edge rows use NaN to mean that depth is not checked.
  const Case cases[] = {
      {{0, 0, n}, {0, 0, -1}},
      {{0, 0, f}, {0, 0, 1}},
      {{0, 10 * t, 10}, {0, 1, std::nan("")}},             // top edge of the view
      {{-10 * t * aspect, 0, 10}, {-1, 0, std::nan("")}},  // left edge
  };
  for (const Case& c : cases) {
    Vec3 ndc = proj.MultiplyPoint(c.viewPoint);
    EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
    EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
    if (!std::isnan(c.ndc.z)) {
      EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
    }
  }
  // Points behind the camera get a negative w, so clipping drops them.
  EXPECT_LT(proj.MultiplyPoint4({0, 0, -1})[3], 0.0f);
}

}  // namespace
}  // namespace rg
