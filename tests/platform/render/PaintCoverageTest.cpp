#include <gtest/gtest.h>

#include <cmath>

#include "platform/mesh/PaintVolume.h"
#include "platform/mesh/Primitives.h"
#include "platform/render/PaintCoverage.h"

namespace rg {
namespace {

// Kept samples counted after each change give exactly what samples made afresh give: paint
// here and there, more strokes between two counts than the volume remembers, a clear, another
// colour, many colours in turn, another pose, translucent paint over opaque.
TEST(PaintCoverageTest, AKeptCountFollowsEveryChangeAsAFreshCountDoes) {
  const Mesh& mesh = *Primitives::Shared(PrimitiveMesh::Sphere);
  PaintVolume paint(mesh.ComputeBounds(), 48);
  PaintSamples kept(mesh, &paint);
  const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  const PaintFaces up{Vec3::Up(), -0.5f, Vec3::Zero()};
  Mat4 pose = Mat4::TRS({1, 2, 3}, Quat::Identity(), {2, 2, 2});
  int step = 0;
  auto stroke = [&](int blobs, Rgba color) {
    for (int i = 0; i < blobs; ++i, ++step) {
      const float turn = 0.37f * static_cast<float>(step);
      paint.PaintEllipsoid({0.5f * std::cos(turn), 0.4f * std::sin(1.3f * turn), 0.5f * std::sin(turn)},
                           {0.08f, 0.06f, 0.1f}, color);
    }
  };
  auto expectSame = [&](Rgba color, const char* after) {
    const PaintCoverage fresh = PaintCoverage::OfMesh(mesh, pose, &paint, color, up);
    const PaintCoverage counted = kept.Count(mesh, pose, &paint, color, up);
    EXPECT_EQ(counted.painted, fresh.painted) << after;
    EXPECT_EQ(counted.total, fresh.total) << after;
  };
  expectSame(red, "nothing painted");
  stroke(1, red);
  expectSame(red, "one blob");
  ASSERT_GT(kept.Count(mesh, pose, &paint, red, up).painted, 0.0f);
  stroke(5, red);
  expectSame(red, "a few blobs");
  expectSame(red, "nothing new");
  stroke(2 * static_cast<int>(PaintVolume::kChangesKept), red);
  expectSame(red, "more blobs than the volume remembers");
  stroke(7, blue);
  expectSame(red, "blue over some red");
  expectSame(blue, "the blue asked for");
  stroke(3, {1, 0, 0, 0.4f});
  expectSame(blue, "translucent red over blue");
  // More colours asked in turn than are kept, with paint in between.
  const Rgba colors[] = {red, blue, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {0.6f, 0, 0.4f, 1}};
  for (int round = 0; round < 3; ++round)
    for (Rgba color : colors) {
      stroke(1, colors[(round + 1) % 6]);
      expectSame(color, "colours in turn");
    }
  pose = Mat4::TRS({0, 1, 0}, Quat::Euler(0, 0, 180), {1, 1, 1});
  expectSame(blue, "turned upside down");
  paint.Clear();
  expectSame(blue, "cleared");
  stroke(2, blue);
  expectSame(blue, "painted again");
}

// Volumes of one mesh on grids of one size share their sample points and count apart; another
// mesh or another grid does not fit them.
TEST(PaintCoverageTest, VolumesOfOneMeshAndGridShareSamplePointsButNotCounts) {
  const Mesh& cube = *Primitives::Shared(PrimitiveMesh::Cube);
  PaintVolume left(cube.ComputeBounds()), right(cube.ComputeBounds()), fine(cube.ComputeBounds(), 96);
  PaintSamples first(cube, &left);
  EXPECT_TRUE(first.Fits(cube, right));
  EXPECT_FALSE(first.Fits(cube, fine)) << "another grid";
  EXPECT_FALSE(first.Fits(*Primitives::Shared(PrimitiveMesh::Sphere), right)) << "another mesh";
  PaintSamples second = PaintSamples::SharingPoints(first);
  const Rgba red{1, 0, 0, 1};
  left.PaintEllipsoid({0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, red);
  right.PaintEllipsoid({0, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, red);
  const Mat4 pose = Mat4::Identity();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(first.Count(cube, pose, &left, red).painted, PaintCoverage::OfMesh(cube, pose, &left, red).painted);
    EXPECT_EQ(second.Count(cube, pose, &right, red).painted, PaintCoverage::OfMesh(cube, pose, &right, red).painted);
  }
}

}  // namespace
}  // namespace rg
