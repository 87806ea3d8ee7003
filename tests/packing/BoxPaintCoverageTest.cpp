#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PackingLevel.h"
#include "packing/BoxForward.h"  // before PackingLevel.h, which uses it
#include "packing/BoxPaintCoverage.h"
#include "platform/mesh/PaintVolume.h"
#include "platform/mesh/Primitives.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"

namespace rg::test {
namespace {

class BoxPaintCoverageTest : public PackingLevel {
 protected:
  BoxPaintCoverageTest() { levelFile = "levels/packing2.json"; }

  /// A blob of `color` on every mesh of the box where `world` falls in it.
  void PaintAt(Vec3 world, Rgba color) {
    for (MeshRenderer* r : box->Node().GetComponentsInChildren<MeshRenderer>()) {
      if (!r->paint) r->paint = std::make_unique<PaintVolume>(Bounds{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
      r->paint->PaintSphere(RenderListBuilder::WorldMatrix(r->Node()), world, 0.08f, color);
    }
  }
};

// Sampled afresh: the box's outside faces (not turned down, facing away from the middle of its
// meshes), every one counted from scratch.
PaintCoverage Afresh(const Box& box, Rgba color) {
  const auto renderers = box.Node().GetComponentsInChildren<MeshRenderer>();
  Vec3 lo = renderers.front()->Node().Position(), hi = lo;
  for (const MeshRenderer* r : renderers) {
    const Vec3 p = r->Node().Position();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  PaintCoverage out;
  for (const MeshRenderer* r : renderers)
    out += PaintCoverage::OfMesh(*Primitives::Shared(r->Node().GetComponent<MeshFilter>()->mesh.primitive),
                                 RenderListBuilder::WorldMatrix(r->Node()), r->paint.get(), color,
                                 {Vec3::Up(), -0.5f, (lo + hi) * 0.5f});
  return out;
}

// A kept measure answers as a fresh sampling does after every kind of change it must notice.
TEST_F(BoxPaintCoverageTest, AKeptMeasureFollowsNewPaintMovesAndColours) {
  const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  BoxPaintCoverage kept;
  auto expectFresh = [&](const char* what, Rgba color) {
    SCOPED_TRACE(what);
    const PaintCoverage cached = kept.Measure(*box, color), fresh = Afresh(*box, color);
    EXPECT_FLOAT_EQ(cached.painted, fresh.painted);
    EXPECT_FLOAT_EQ(cached.total, fresh.total);
    return cached.Fraction();
  };
  EXPECT_EQ(expectFresh("bare", red), 0.0f);
  // The middle of one of the box's meshes: a blob there covers both faces of a wall.
  const Vec3 side = box->Node().GetComponentsInChildren<MeshRenderer>().back()->Node().Position();
  PaintAt(side, red);
  const float once = expectFresh("painted red", red);
  EXPECT_GT(once, 0.0f);
  PaintAt(side + Vec3{0.05f, 0.05f, 0.05f}, red);
  EXPECT_GT(expectFresh("more red", red), once);
  EXPECT_EQ(expectFresh("asked blue", blue), 0.0f);
  EXPECT_GT(BoxPaintCoverage().Measure(*box, red).Fraction(), once) << "another measure shares what is kept";
  box->Node().SetPosition(box->Node().Position() + Vec3{0.3f, 0, 0});
  box->Node().SetRotation(Quat::Euler(0, 40, 0) * box->Node().Rotation());
  expectFresh("moved and turned", red);
}

}  // namespace
}  // namespace rg::test
