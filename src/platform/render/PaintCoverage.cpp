/*
 * Measures how much of a mesh's world area carries a given paint colour, by sampling points on
 * each triangle. The sample layout is worked out once in mesh space, as triangles split into runs
 * of cells; a tally per colour then holds the matching samples of each run. A count first brings
 * the tally up to the paint's revision, then weighs each triangle's hits by its world area. Pose
 * and face filter enter only in that last step, so changing them leaves the tallies valid.
 */
#include "platform/render/PaintCoverage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/mesh/MeshLibrary.h"
#include "platform/mesh/PaintVolume.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
constexpr int kMaxSubdivisions = 256;
constexpr std::uint32_t kRunLength = 16;  // cells re-read together when paint lands near one
}  // namespace

// Works the sample points out afresh and drops them with the tally on return; repeated questions
// about one mesh are cheaper through a kept `PaintSamples`.
PaintCoverage PaintCoverage::OfMesh(const Mesh& mesh, const Mat4& localToWorld, const PaintVolume* paint, Rgba color,
                                    PaintFaces faces) {
  return PaintSamples(mesh, paint).Count(mesh, localToWorld, paint, color, faces);
}

PaintSamples::PaintSamples(const Mesh& mesh, const PaintVolume* paint) {
  // Without paint there is no grid to sample on: `points_` stays null, and `Count` then reports
  // the whole area as unpainted.
  if (!paint) return;
  auto points = std::make_shared<Points>();
  points->mesh = mesh.Id();
  points->grid[0] = paint->CellsX();
  points->grid[1] = paint->CellsY();
  points->grid[2] = paint->CellsZ();
  points->bounds = paint->GridBounds();
  std::vector<Run>& runs = points->runs;
  std::vector<Cell>& cells = points->cells;
  points->triangles.reserve(mesh.indices.size() / 3);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
               c = mesh.positions[mesh.indices[i + 2]];
    // Split the triangle into n * n equal small ones and sample each at its centroid.
    const float longest = std::max({(b - a).Magnitude(), (c - b).Magnitude(), (a - c).Magnitude()});
    // With a longest edge of 1 and cells of 0.3, n is 4 and the triangle gets 16 samples. The
    // lower bound keeps the divisions by n valid when all corners coincide; the upper one limits a
    // triangle to 65536 samples.
    const int n = std::clamp(static_cast<int>(std::ceil(longest / paint->CellSize())), 1, kMaxSubdivisions);
    Triangle t{n, static_cast<std::uint32_t>(runs.size()), 0};
    auto sample = [&](Vec3 local) {
      int index[3];
      // A point outside the grid gets no cell, yet `Count` still divides by n * n, so it weighs as
      // unpainted.
      if (!paint->CellIndex(local, index)) return;
      const auto offset = static_cast<std::uint32_t>(paint->CellOffset(index));
      // A run must not span two triangles, because `Count` sums whole runs per triangle. So the
      // last cell is extended only when this triangle already has a run.
      const bool ownRun = runs.size() > t.firstRun;
      if (ownRun && runs.back().end > runs.back().begin && cells.back().offset == offset) {
        ++cells.back().samples;
        return;
      }
      // 40 cells of one triangle make runs of 16, 16 and 8. A new box starts on its first cell,
      // since starting from zeros would stretch it to the grid's corner.
      if (!ownRun || runs.back().end - runs.back().begin == kRunLength) {
        const auto next = static_cast<std::uint32_t>(cells.size());
        runs.push_back({next, next, {{index[0], index[1], index[2]}, {index[0], index[1], index[2]}}});
      }
      Run& run = runs.back();
      for (int k = 0; k < 3; ++k) {
        run.box.lo[k] = std::min(run.box.lo[k], index[k]);
        run.box.hi[k] = std::max(run.box.hi[k], index[k]);
      }
      cells.push_back({offset, 1});
      run.end = static_cast<std::uint32_t>(cells.size());
    };
    const Vec3 u = (b - a) / static_cast<float>(n), v = (c - a) / static_cast<float>(n);
    for (int row = 0; row < n; ++row)
      for (int col = 0; col + row < n; ++col) {
        const Vec3 corner = a + u * static_cast<float>(row) + v * static_cast<float>(col);
        sample(corner + (u + v) / 3.0f);                                  // upright small triangle
        // Each row has one inverted triangle fewer than upright ones: n = 4 gives 10 upright and 6
        // inverted, 16 in all.
        if (col + row + 1 < n) sample(corner + (u + v) * (2.0f / 3.0f));  // inverted one
      }
    t.endRun = static_cast<std::uint32_t>(runs.size());
    points->triangles.push_back(t);
  }
  points_ = std::move(points);
}

PaintSamples PaintSamples::SharingPoints(const PaintSamples& other) {
  PaintSamples out;
  // The points are const once built, so several objects can hold them while each keeps its own
  // tallies.
  out.points_ = other.points_;
  return out;
}

bool PaintSamples::Fits(const Mesh& mesh, const PaintVolume& paint) const {
  if (!points_) return false;
  const Points& p = *points_;
  const Bounds& b = paint.GridBounds();
  // The bounds are compared exactly, because the stored cell offsets hold for that one grid only.
  return p.mesh == mesh.Id() && p.grid[0] == paint.CellsX() && p.grid[1] == paint.CellsY() &&
         p.grid[2] == paint.CellsZ() && p.bounds.min.x == b.min.x && p.bounds.min.y == b.min.y &&
         p.bounds.min.z == b.min.z && p.bounds.max.x == b.max.x && p.bounds.max.y == b.max.y &&
         p.bounds.max.z == b.max.z;
}

int PaintSamples::Hits(const Run& run, const Tally& tally, const std::uint8_t* texels) const {
  const std::vector<Cell>& cells = points_->cells;
  int hits = 0;
  for (std::uint32_t k = run.begin; k < run.end; ++k) {
    const std::uint8_t* cell = texels + cells[k].offset;
    // All four channels must pass; a cell that 3 samples in a row fell in then adds 3.
    if (tally.match[0][cell[0]] && tally.match[1][cell[1]] && tally.match[2][cell[2]] && tally.match[3][cell[3]])
      hits += static_cast<int>(cells[k].samples);
  }
  return hits;
}

PaintSamples::Tally& PaintSamples::TallyFor(Rgba color) {
  for (Tally& t : tallies_)
    if (t.color == color) return t;
  if (tallies_.size() < kColorsKept) tallies_.emplace_back();
  // A slot just added has `used` 0, below that of any slot already asked for, so the minimum picks
  // it. With all slots taken, it picks the colour asked for longest ago, whose counts are lost.
  Tally& t = *std::min_element(tallies_.begin(), tallies_.end(),
                               [](const Tally& a, const Tally& b) { return a.used < b.used; });
  // Counted from the volume as it was made: no cell painted, so no sample matches.
  t.color = color;
  t.revision = 0;
  t.hits.assign(points_->runs.size(), 0);
  // The test is one per channel, so each channel's byte is tried with the others at values
  // that pass.
  for (int channel = 0; channel < 4; ++channel)
    for (int b = 0; b < 256; ++b) {
      float cell[4] = {color.r, color.g, color.b, 1};
      // Byte 51, for example, is tried as 0.2.
      cell[channel] = static_cast<float>(b) / 255.0f;
      t.match[channel][b] = PaintVolume::Matches({cell[0], cell[1], cell[2], cell[3]}, color);
    }
  return t;
}

const PaintSamples::Tally& PaintSamples::Counted(const PaintVolume& paint, Rgba color) {
  Tally& t = TallyFor(color);
  t.used = ++asked_;
  PaintVolume::CellBox changed;
  const bool known = paint.ChangedSince(t.revision, changed);
  if (known && changed.Empty()) return t;
  const std::uint8_t* texels = paint.Texels().data();
  const std::vector<Run>& runs = points_->runs;
  for (std::size_t r = 0; r < runs.size(); ++r)
    if (!known || runs[r].box.Meets(changed)) t.hits[r] = Hits(runs[r], t, texels);
  t.revision = paint.Revision();
  return t;
}

PaintCoverage PaintSamples::Count(const Mesh& mesh, const Mat4& localToWorld, const PaintVolume* paint, Rgba color,
                                  PaintFaces faces) {
  const Tally* tally = paint && points_ ? &Counted(*paint, color) : nullptr;
  PaintCoverage out;
  const bool filter = faces.facing.SqrMagnitude() > 0;
  const Vec3 facing = filter ? faces.facing.Normalized() : Vec3{};
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 wa = localToWorld.MultiplyPoint3x4(mesh.positions[mesh.indices[i]]),
               wb = localToWorld.MultiplyPoint3x4(mesh.positions[mesh.indices[i + 1]]),
               wc = localToWorld.MultiplyPoint3x4(mesh.positions[mesh.indices[i + 2]]);
    const Vec3 cross = Vec3::Cross(wb - wa, wc - wa);
    const float area = cross.Magnitude() * 0.5f;
    if (area <= 0) continue;
    // `cross` is twice the area long, so this division gives the unit normal. A `minDot` of -0.5
    // keeps normals up to 120 degrees from `facing`.
    if (filter && Vec3::Dot(cross / (area * 2), facing) < faces.minDot) continue;
    // Only the sign matters here, so neither vector is normalized.
    if (faces.awayFrom && Vec3::Dot(cross, (wa + wb + wc) / 3.0f - *faces.awayFrom) <= 0) continue;
    out.total += area;
    if (!tally) continue;
    // The index lines up because the constructor stores an entry for every triangle, including
    // those skipped above.
    const Triangle& t = points_->triangles[i / 3];
    int hits = 0;
    for (std::uint32_t r = t.firstRun; r < t.endRun; ++r) hits += tally->hits[r];
    // 8 hits among 16 samples on a triangle of area 2 add 1.
    out.painted += area * static_cast<float>(hits) / static_cast<float>(t.subdivisions * t.subdivisions);
  }
  return out;
}

PaintCoverage PaintCoverage::OfNode(const SceneNode& node, Rgba color, PaintFaces faces) {
  PaintCoverage out;
  MeshLibrary primitives;
  for (MeshRenderer* renderer : node.GetComponentsInChildren<MeshRenderer>()) {
    auto* filter = renderer->Node().GetComponent<MeshFilter>();
    // A renderer without a filter, or whose mesh can't be resolved, adds to neither area.
    if (!filter) continue;
    std::string error;
    if (const Mesh* mesh = primitives.Get(filter->mesh, error))
      out += OfMesh(*mesh, RenderListBuilder::WorldMatrix(renderer->Node()), renderer->paint.get(), color, faces);
  }
  return out;
}

}  // namespace rg
