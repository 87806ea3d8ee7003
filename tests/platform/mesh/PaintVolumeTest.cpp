#include <gtest/gtest.h>

#include "platform/mesh/PaintVolume.h"

namespace rg {
namespace {

void ExpectColor(Rgba actual, Rgba expected, float tol = 0.02f) {
  EXPECT_NEAR(actual.r, expected.r, tol);
  EXPECT_NEAR(actual.g, expected.g, tol);
  EXPECT_NEAR(actual.b, expected.b, tol);
  EXPECT_NEAR(actual.a, expected.a, tol);
}

const Bounds kUnitCube{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

TEST(PaintVolumeTest, SphereColoursTheSurfaceItCutsAndNothingElse) {
  PaintVolume paint(kUnitCube, 64);
  std::uint64_t before = paint.Revision();
  // A world sphere on the +x face of a cube that is scaled 2x along x and moved.
  Mat4 model = Mat4::TRS({3, 0, 0}, Quat::Identity(), {2, 1, 1});
  paint.PaintSphere(model, {4, 0, 0}, 0.2f, {1, 0, 0, 1});
  EXPECT_NE(paint.Revision(), before);
  ExpectColor(paint.Sample({0.5f, 0, 0}), {1, 0, 0, 1});
  // Along local x the radius shrinks to 0.1; along y it stays 0.2.
  ExpectColor(paint.Sample({0.5f, 0.15f, 0}), {1, 0, 0, 1});
  EXPECT_EQ(paint.Sample({0.35f, 0, 0}).a, 0.0f);
  EXPECT_EQ(paint.Sample({-0.5f, 0, 0}).a, 0.0f);
  EXPECT_EQ(paint.Sample({5, 0, 0}).a, 0.0f);  // outside the grid
}

TEST(PaintVolumeTest, StrokesLayOverEachOtherByOpacity) {
  struct Case {
    Rgba first, second, expected;
  };
  const Case cases[] = {
      {{0, 0, 1, 1}, {1, 0, 0, 0.5f}, {0.5f, 0, 0.5f, 1}},
      {{0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, {2 / 3.0f, 0, 1 / 3.0f, 0.75f}},
      {{0, 1, 0, 1}, {1, 1, 1, 0}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    PaintVolume paint(kUnitCube, 16);
    paint.PaintEllipsoid({}, {0.3f, 0.3f, 0.3f}, c.first);
    paint.PaintEllipsoid({}, {0.3f, 0.3f, 0.3f}, c.second);
    ExpectColor(paint.Sample({}), c.expected);
  }
  PaintVolume paint(kUnitCube, 16);
  paint.PaintEllipsoid({}, {1, 1, 1}, {1, 1, 1, 1});
  paint.Clear();
  EXPECT_EQ(paint.Sample({}).a, 0.0f);
}

}  // namespace
}  // namespace rg
