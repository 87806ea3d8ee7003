#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace rg {

class Mesh;
class PaintVolume;
class SceneNode;

/// Which triangles count: those whose world normal has a dot product of at least `minDot`
/// with `facing`; a zero `facing` counts them all ("the faces not turned down" is
/// facing up with -0.5).
/// With `awayFrom`, only triangles turned away from that point count (the outside of a
/// closed shape around it).
struct PaintFaces {
  PaintFaces() = default;
  PaintFaces(Vec3 facing, float minDot, std::optional<Vec3> awayFrom = {})
      : facing(facing), minDot(minDot), awayFrom(awayFrom) {}

  Vec3 facing{};
  float minDot = -1;
  std::optional<Vec3> awayFrom;
};

/// How much of a surface a colour of mesh paint covers, as areas in world units.
struct PaintCoverage {
  float painted = 0;  // area painted the asked colour
  float total = 0;    // area asked about

  /// The painted share, 0..1 (0 for an empty surface).
  float Fraction() const { return total > 0 ? painted / total : 0.0f; }
  PaintCoverage& operator+=(const PaintCoverage& o) {
    painted += o.painted;
    total += o.total;
    return *this;
  }

  /// The surface of `mesh`, drawn with `localToWorld`, sampled at points about a paint cell
  /// apart, each standing for its share of its triangle's area.
  static PaintCoverage OfMesh(const Mesh& mesh, const Mat4& localToWorld, const PaintVolume* paint, Rgba color,
                              PaintFaces faces = {});
  /// Summed over every active mesh renderer on and below `node` (unpainted ones count as
  /// bare surface), for primitives and for mesh files the level loaded.
  static PaintCoverage OfNode(const SceneNode& node, Rgba color, PaintFaces faces = {});
};

/// The sample points of `PaintCoverage::OfMesh` on a mesh and a paint volume, worked out once:
/// the cells they fall in, in the mesh's own space, so that the coverage at any later paint
/// revision and pose is a count over them.
class PaintSamples {
 public:
  PaintSamples() = default;
  PaintSamples(const Mesh& mesh, const PaintVolume* paint);
  /// The coverage of `color` on `mesh` drawn with `localToWorld`; `mesh` and `paint` must be
  /// the ones the samples were made on.
  PaintCoverage Count(const Mesh& mesh, const Mat4& localToWorld, const PaintVolume* paint, Rgba color,
                      PaintFaces faces = {}) const;

 private:
  struct Triangle {
    int subdivisions = 1;              // n: sampled at n * n points
    std::uint32_t begin = 0, end = 0;  // its samples that fall in the volume, in `cells_`
  };
  std::vector<Triangle> triangles_;   // one per triangle of the mesh
  std::vector<std::uint32_t> cells_;  // byte offsets of the sampled cells in the volume's texels
};

}  // namespace rg
