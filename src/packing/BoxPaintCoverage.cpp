#include "packing/BoxPaintCoverage.h"

#include <algorithm>
#include <string>
#include <utility>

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

// The walls of a box are one mesh on grids of one size: the sample points are worked out once.
template <class Kept>
PaintSamples SamplesFor(const Kept& kept, const Mesh& mesh, const PaintVolume& paint) {
  for (const auto& [id, surface] : kept)
    if (surface.samples.Fits(mesh, paint)) return PaintSamples::SharingPoints(surface.samples);
  return PaintSamples(mesh, &paint);
}
}  // namespace

std::unordered_map<std::uint64_t, BoxPaintCoverage::Surface>& BoxPaintCoverage::Kept() {
  static std::unordered_map<std::uint64_t, Surface> kept;
  return kept;
}

PaintCoverage BoxPaintCoverage::Measure(const Box& box, Rgba color) {
  Surfaces(box.Node(), renderers_);
  const Vec3 middle = Middle(box.Node(), renderers_);
  const PaintFaces outside{Vec3::Up(), -0.5f, middle};
  auto& kept = Kept();
  PaintCoverage out;
  for (const MeshRenderer* renderer : renderers_) {
    const auto* filter = renderer->Node().GetComponent<MeshFilter>();
    std::string error;
    const Mesh* mesh = filter ? meshes_.Get(filter->mesh, error) : nullptr;
    if (!mesh) continue;
    const PaintVolume* paint = renderer->paint.get();
    const Mat4 world = RenderListBuilder::WorldMatrix(renderer->Node());
    if (!paint) {  // bare: only its area counts
      out += PaintSamples().Count(*mesh, world, nullptr, color, outside);
      continue;
    }
    Surface& s = kept[paint->Id()];
    if (s.mesh != mesh->Id()) {
      s.mesh = mesh->Id();
      s.samples = SamplesFor(kept, *mesh, *paint);
      s.counted = false;
    }
    if (!s.counted || s.revision != paint->Revision() || s.world.m != world.m || !(s.color == color) ||
        !Same(s.middle, middle)) {
      s = {s.mesh, std::move(s.samples), paint->Revision(), world, color, middle, {}, true, false};
      s.coverage = s.samples.Count(*mesh, world, paint, color, outside);
    }
    s.met = true;
    out += s.coverage;
  }
  // Keep only what this box is made of now: volumes of meshes gone are not asked for again.
  for (auto it = kept.begin(); it != kept.end();)
    it = std::exchange(it->second.met, false) ? std::next(it) : kept.erase(it);
  return out;
}

}  // namespace rg
