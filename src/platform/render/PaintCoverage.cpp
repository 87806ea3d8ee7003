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
}  // namespace

PaintCoverage PaintCoverage::OfMesh(const Mesh& mesh, const Mat4& localToWorld, const PaintVolume* paint, Rgba color,
                                    PaintFaces faces) {
  return PaintSamples(mesh, paint).Count(mesh, localToWorld, paint, color, faces);
}

PaintSamples::PaintSamples(const Mesh& mesh, const PaintVolume* paint) {
  if (!paint) return;
  triangles_.reserve(mesh.indices.size() / 3);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
               c = mesh.positions[mesh.indices[i + 2]];
    // Split the triangle into n * n equal small ones and sample each at its centroid.
    const float longest = std::max({(b - a).Magnitude(), (c - b).Magnitude(), (a - c).Magnitude()});
    const int n = std::clamp(static_cast<int>(std::ceil(longest / paint->CellSize())), 1, kMaxSubdivisions);
    Triangle t{n, static_cast<std::uint32_t>(cells_.size())};
    auto sample = [&](Vec3 local) {
      if (const std::ptrdiff_t at = paint->CellOffset(local); at >= 0) cells_.push_back(static_cast<std::uint32_t>(at));
    };
    const Vec3 u = (b - a) / static_cast<float>(n), v = (c - a) / static_cast<float>(n);
    for (int row = 0; row < n; ++row)
      for (int col = 0; col + row < n; ++col) {
        const Vec3 corner = a + u * static_cast<float>(row) + v * static_cast<float>(col);
        sample(corner + (u + v) / 3.0f);                                  // upright small triangle
        if (col + row + 1 < n) sample(corner + (u + v) * (2.0f / 3.0f));  // inverted one
      }
    t.end = static_cast<std::uint32_t>(cells_.size());
    triangles_.push_back(t);
  }
}

PaintCoverage PaintSamples::Count(const Mesh& mesh, const Mat4& localToWorld, const PaintVolume* paint, Rgba color,
                                  PaintFaces faces) const {
  // The test is one per channel, so each channel's byte is tried with the others at values
  // that pass.
  bool match[4][256];
  for (int channel = 0; channel < 4; ++channel)
    for (int b = 0; b < 256; ++b) {
      float cell[4] = {color.r, color.g, color.b, 1};
      cell[channel] = static_cast<float>(b) / 255.0f;
      match[channel][b] = PaintVolume::Matches({cell[0], cell[1], cell[2], cell[3]}, color);
    }
  const std::uint8_t* texels = paint ? paint->Texels().data() : nullptr;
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
    if (filter && Vec3::Dot(cross / (area * 2), facing) < faces.minDot) continue;
    if (faces.awayFrom && Vec3::Dot(cross, (wa + wb + wc) / 3.0f - *faces.awayFrom) <= 0) continue;
    out.total += area;
    if (!texels) continue;
    const Triangle& t = triangles_[i / 3];
    int hits = 0;
    for (std::uint32_t k = t.begin; k < t.end; ++k) {
      const std::uint8_t* cell = texels + cells_[k];
      hits += match[0][cell[0]] && match[1][cell[1]] && match[2][cell[2]] && match[3][cell[3]];
    }
    out.painted += area * static_cast<float>(hits) / static_cast<float>(t.subdivisions * t.subdivisions);
  }
  return out;
}

PaintCoverage PaintCoverage::OfNode(const SceneNode& node, Rgba color, PaintFaces faces) {
  PaintCoverage out;
  MeshLibrary primitives;
  for (MeshRenderer* renderer : node.GetComponentsInChildren<MeshRenderer>()) {
    auto* filter = renderer->Node().GetComponent<MeshFilter>();
    if (!filter) continue;
    std::string error;
    if (const Mesh* mesh = primitives.Get(filter->mesh, error))
      out += OfMesh(*mesh, RenderListBuilder::WorldMatrix(renderer->Node()), renderer->paint.get(), color, faces);
  }
  return out;
}

}  // namespace rg
