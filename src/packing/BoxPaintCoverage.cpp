#include "packing/BoxPaintCoverage.h"

#include <algorithm>
#include <string>

#include "packing/Box.h"
#include "packing/TapeStrip.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/mesh/MeshLibrary.h"

namespace rg {

namespace {
// The box's own surfaces: its meshes but the tape laid over them.
std::vector<const MeshRenderer*> Surfaces(const SceneNode& box) {
  std::vector<const MeshRenderer*> out;
  for (const MeshRenderer* renderer : box.GetComponentsInChildren<MeshRenderer>())
    if (!renderer->Node().GetComponentInParent<TapeStrip>()) out.push_back(renderer);
  return out;
}

// The middle of the box: the centre of the span of its surfaces' positions.
Vec3 Middle(const SceneNode& box, const std::vector<const MeshRenderer*>& surfaces) {
  if (surfaces.empty()) return box.Position();
  Vec3 lo = surfaces.front()->Node().Position(), hi = lo;
  for (const MeshRenderer* renderer : surfaces) {
    const Vec3 p = renderer->Node().Position();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return (lo + hi) * 0.5f;
}
}  // namespace

PaintCoverage BoxPaintCoverage(const Box& box, Rgba color) {
  const auto surfaces = Surfaces(box.Node());
  const PaintFaces outside{Vec3::Up(), -0.5f, Middle(box.Node(), surfaces)};
  PaintCoverage out;
  MeshLibrary meshes;
  for (const MeshRenderer* renderer : surfaces) {
    const auto* filter = renderer->Node().GetComponent<MeshFilter>();
    if (!filter) continue;
    std::string error;
    if (const Mesh* mesh = meshes.Get(filter->mesh, error))
      out += PaintCoverage::OfMesh(*mesh, RenderListBuilder::WorldMatrix(renderer->Node()), renderer->paint.get(),
                                   color, outside);
  }
  return out;
}

}  // namespace rg
