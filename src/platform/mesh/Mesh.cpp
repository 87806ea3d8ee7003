/*
 * Gives meshes their ids and answers questions about their arrays: sub-mesh ranges, bounds and
 * whether the arrays agree with each other.
 */
#include "platform/mesh/Mesh.h"

#include <algorithm>
#include <atomic>

namespace rg {

namespace {
std::uint64_t NextMeshId() {
  // Atomic, so meshes made on several threads get different ids; counting starts at 1.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

SubMesh Mesh::GetSubMesh(int i) const {
  // An index that matches no sub-mesh yields the whole index list.
  if (subMeshes.empty() || i < 0 || i >= static_cast<int>(subMeshes.size()))
    return {0, static_cast<std::uint32_t>(indices.size())};
  return subMeshes[static_cast<std::size_t>(i)];
}

Bounds Mesh::ComputeBounds() const {
  if (positions.empty()) return {};
  // Starts from the first vertex, because starting at zero would pull the origin into the box.
  Bounds b{positions[0], positions[0]};
  for (const Vec3& p : positions)
    for (int k = 0; k < 3; ++k) {
      b.min[k] = std::min(b.min[k], p[k]);
      b.max[k] = std::max(b.max[k], p[k]);
    }
  return b;
}

std::string Mesh::Validate() const {
  if (positions.empty()) return "the mesh has no vertices";
  if (normals.size() != positions.size()) return "the mesh needs one normal per vertex";
  if (!uvs.empty() && uvs.size() != positions.size()) return "the mesh needs one uv per vertex";
  if (indices.size() % 3 != 0) return "the index count is not a multiple of 3";
  for (std::uint32_t i : indices)
    if (i >= positions.size()) return "an index points past the last vertex";
  // Widened before adding, so a start and count near 2^32 cannot wrap where size_t has 64 bits.
  for (const SubMesh& s : subMeshes)
    if (static_cast<std::size_t>(s.indexStart) + s.indexCount > indices.size())
      return "a sub-mesh runs past the end of the index list";
  for (const Vec3& p : positions)
    if (!p.IsFinite()) return "a vertex position is not a finite number";
  return {};
}

}  // namespace rg
