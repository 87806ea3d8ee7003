#include "packing/BoxPaintCoverage.h"

#include <algorithm>
#include <string>

#include "packing/Box.h"
#include "packing/TapeStrip.h"
#include "platform/mesh/PaintVolume.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"

namespace rg {

namespace {
// The box's own surfaces: its meshes but the tape laid over them.
void Surfaces(const SceneNode& box, std::vector<const MeshRenderer*>& out) {
  out.clear();
  for (const MeshRenderer* renderer : box.GetComponentsInChildren<MeshRenderer>())
    if (!renderer->Node().GetComponentInParent<TapeStrip>()) out.push_back(renderer);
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

bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

PaintCoverage BoxPaintCoverage::Measure(const Box& box, Rgba color) {
  Surfaces(box.Node(), renderers_);
  const Vec3 middle = Middle(box.Node(), renderers_);
  const bool sameQuestion = color == color_ && Same(middle, middle_);
  color_ = color;
  middle_ = middle;
  const PaintFaces outside{Vec3::Up(), -0.5f, middle};
  surfaces_.resize(renderers_.size());  // a new one matches no mesh: sampled below
  PaintCoverage out;
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    const MeshRenderer& renderer = *renderers_[i];
    const auto* filter = renderer.Node().GetComponent<MeshFilter>();
    std::string error;
    const Mesh* mesh = filter ? meshes_.Get(filter->mesh, error) : nullptr;
    if (!mesh) continue;
    const PaintVolume* paint = renderer.paint.get();
    const std::uint64_t paintId = paint ? paint->Id() : 0, revision = paint ? paint->Revision() : 0;
    const Mat4 world = RenderListBuilder::WorldMatrix(renderer.Node());
    Surface& kept = surfaces_[i];
    if (mesh->Id() != kept.mesh || paintId != kept.paint) {
      kept.mesh = mesh->Id();
      kept.paint = paintId;
      kept.samples = PaintSamples(*mesh, paint);
      kept.counted = false;
    }
    if (!sameQuestion || !kept.counted || revision != kept.revision || world.m != kept.world.m) {
      kept.revision = revision;
      kept.world = world;
      kept.coverage = kept.samples.Count(*mesh, world, paint, color, outside);
      kept.counted = true;
    }
    out += kept.coverage;
  }
  return out;
}

}  // namespace rg
