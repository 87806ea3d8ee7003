#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/Asset.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace rg {

/// An axis-aligned box.
struct Bounds {
  Vec3 min;
  Vec3 max;

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  /// Whether the two boxes share a point (touching counts).
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
};

/// A run of `Mesh::indices` drawn with one material.
struct SubMesh {
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
};

/// Triangle geometry in the node's local space. A triangle (a, b, c) faces the side of
/// Cross(b - a, c - a): seen from there its corners run clockwise on screen.
class Mesh : public Asset {
 public:
  Mesh();

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position
  std::vector<Vec2> uvs;      // one per position, or empty
  std::vector<std::uint32_t> indices;
  /// Index runs, one per material; empty means the whole index list is one sub-mesh.
  std::vector<SubMesh> subMeshes;

  /// Unique for the life of the program: caches of uploaded meshes key on it.
  std::uint64_t Id() const { return id_; }
  /// Changes whenever `MarkChanged` is called, so uploaded copies can be refreshed.
  std::uint64_t Revision() const { return revision_; }

  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  /// The index run of sub-mesh `i` (the whole list when there are no sub-meshes).
  SubMesh GetSubMesh(int i) const;
  Bounds ComputeBounds() const;
  /// Empty when the lists fit together; otherwise what is wrong, for load errors.
  std::string Validate() const;

 private:
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
};

}  // namespace rg
