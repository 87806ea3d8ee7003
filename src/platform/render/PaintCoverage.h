#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/mesh/PaintVolume.h"

namespace rg {

class Mesh;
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
/// revision and pose is a count over them. What was counted is kept, per colour: a later count
/// looks again only at the samples near cells painted since, and a new pose alone reads no
/// cell. The points depend only on the mesh and the volume's grid, so volumes of one mesh
/// (the walls of a box) can share them.
class PaintSamples {
 public:
  PaintSamples() = default;
  PaintSamples(const Mesh& mesh, const PaintVolume* paint);
  /// Samples on the points of `other`, nothing counted yet; for a mesh and volume it `Fits`.
  static PaintSamples SharingPoints(const PaintSamples& other);
  /// Whether these points are those of `mesh` on the grid of `paint`.
  bool Fits(const Mesh& mesh, const PaintVolume& paint) const;
  /// The coverage of `color` on `mesh` drawn with `localToWorld`; `mesh` and `paint` must be
  /// ones the samples fit.
  PaintCoverage Count(const Mesh& mesh, const Mat4& localToWorld, const PaintVolume* paint, Rgba color,
                      PaintFaces faces = {});

 private:
  struct Triangle {
    int subdivisions = 1;                    // n: sampled at n * n points
    std::uint32_t firstRun = 0, endRun = 0;  // its runs of samples in `runs`
  };
  // Samples one after the other in one cell are read once.
  struct Cell {
    std::uint32_t offset = 0;   // where its bytes start in the volume's texels
    std::uint32_t samples = 0;  // how many samples in a row fall in it
  };
  // A few neighbouring cells of a triangle's samples, with the box they span.
  struct Run {
    std::uint32_t begin = 0, end = 0;  // in `cells`
    PaintVolume::CellBox box;
  };
  struct Points {
    std::uint64_t mesh = 0;
    int grid[3] = {0, 0, 0};
    Bounds bounds;
    std::vector<Triangle> triangles;   // one per triangle of the mesh
    std::vector<Run> runs;
    std::vector<Cell> cells;
  };
  // How many samples of each run matched a colour at a revision of the paint.
  struct Tally {
    Rgba color;
    std::uint64_t revision = 0;
    std::uint64_t used = 0;    // when it was last asked for, to let the oldest go
    bool match[4][256] = {};  // per channel, whether a byte passes the test for `color`
    std::vector<int> hits;    // per run
  };
  const Tally& Counted(const PaintVolume& paint, Rgba color);
  Tally& TallyFor(Rgba color);
  int Hits(const Run& run, const Tally& tally, const std::uint8_t* texels) const;

  std::shared_ptr<const Points> points_;
  // The colours asked about lately (a box is asked about each spray can's colour in turn).
  std::vector<Tally> tallies_;
  std::uint64_t asked_ = 0;
  static constexpr std::size_t kColorsKept = 4;
};

}  // namespace rg
