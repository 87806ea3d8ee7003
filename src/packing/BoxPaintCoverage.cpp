#include "packing/BoxPaintCoverage.h"

#include <algorithm>

#include "packing/Box.h"
#include "platform/render/MeshRenderer.h"

namespace rg {

namespace {
// The middle of the box: the centre of the span of its meshes' positions.
Vec3 Middle(const SceneNode& box) {
  const auto renderers = box.GetComponentsInChildren<MeshRenderer>();
  if (renderers.empty()) return box.Position();
  Vec3 lo = renderers.front()->Node().Position(), hi = lo;
  for (const MeshRenderer* renderer : renderers) {
    const Vec3 p = renderer->Node().Position();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return (lo + hi) * 0.5f;
}
}  // namespace

PaintCoverage BoxPaintCoverage(const Box& box, Rgba color) {
  return PaintCoverage::OfNode(box.Node(), color, PaintFaces{Vec3::Up(), -0.5f, Middle(box.Node())});
}

}  // namespace rg
