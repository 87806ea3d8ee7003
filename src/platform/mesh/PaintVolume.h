#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/mesh/Mesh.h"

namespace rg {

/// Paint laid onto a mesh, kept as colours in a grid of cells over the mesh's local bounds.
/// Drawing looks up the cell under each surface point, so strokes show on any mesh whatever
/// its texture coordinates, and a paint sphere colours the surface wherever it cuts it.
class PaintVolume {
 public:
  /// A box of cells by index, both ends inside; empty when some `lo` is above its `hi`.
  struct CellBox {
    int lo[3] = {0, 0, 0};
    int hi[3] = {-1, -1, -1};
    bool Empty() const { return lo[0] > hi[0] || lo[1] > hi[1] || lo[2] > hi[2]; }
    bool Meets(const CellBox& o) const;
    void Add(const CellBox& o);
  };

  /// A grid over `localBounds` (padded a little) with `resolution` cells along its longest
  /// side and cells of the same size along the others; it starts unpainted (alpha 0).
  explicit PaintVolume(Bounds localBounds, int resolution = 64);

  /// Paints every cell whose centre lies inside the ellipsoid, laying `color` over what is
  /// there by its alpha. Radii are in local units along the local axes. The revision changes
  /// only when some cell was painted.
  void PaintEllipsoid(Vec3 localCenter, Vec3 localRadii, Rgba color);
  /// The radii along the local axes of a sphere of `worldRadius` on a mesh drawn with
  /// `localToWorld`.
  static Vec3 LocalRadii(const Mat4& localToWorld, float worldRadius);
  /// Paints a sphere given in world space on a mesh drawn with `localToWorld`.
  void PaintSphere(const Mat4& localToWorld, Vec3 worldCenter, float worldRadius, Rgba color);
  /// Removes all paint.
  void Clear();

  /// The paint of the cell around a local point (alpha 0 where unpainted or outside).
  Rgba Sample(Vec3 local) const;
  /// Whether a cell's colour counts as painted `color` (see `IsPainted`).
  static bool Matches(Rgba cell, Rgba color, float tolerance = 0.1f);
  /// Where the bytes of the cell around a local point start in `Texels()`; -1 outside the grid.
  std::ptrdiff_t CellOffset(Vec3 local) const;
  /// The indices along x, y and z of the cell around a local point; false outside the grid.
  bool CellIndex(Vec3 local, int index[3]) const;
  /// Where the bytes of the cell of these indices (inside the grid) start in `Texels()`.
  std::ptrdiff_t CellOffset(const int index[3]) const;
  /// The side of a cell in local units.
  float CellSize() const { return cell_; }
  int CellsX() const { return nx_; }
  int CellsY() const { return ny_; }
  int CellsZ() const { return nz_; }
  /// RGBA bytes, x fastest, then y, then z.
  const std::vector<std::uint8_t>& Texels() const { return texels_; }
  const Bounds& GridBounds() const { return bounds_; }

  /// Unique for the life of the program, like `Mesh::Id`.
  std::uint64_t Id() const { return id_; }
  /// Changes on every paint or clear.
  std::uint64_t Revision() const { return revision_; }
  /// Sets `box` to hold every cell that changed after `revision` (empty when none did), so
  /// that what was counted then need only be counted again there; the box may hold a few
  /// more. False when that is no longer known, as the revision is too far back: then any
  /// cell may have changed.
  bool ChangedSince(std::uint64_t revision, CellBox& box) const;
  /// Revisions back that `ChangedSince` still answers for, at the least.
  static constexpr std::uint64_t kChangesKept = 2048;

 private:
  Bounds bounds_;
  int nx_ = 1, ny_ = 1, nz_ = 1;
  float cell_ = 1;
  float inverseCell_ = 1;
  std::vector<std::uint8_t> texels_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
  // The cells changed, a span of revisions an entry: those of revision r are in the entry of
  // span r / kChangeSpan, at that index modulo the entries.
  static constexpr std::uint64_t kChangeSpan = 16;
  std::array<CellBox, kChangesKept / kChangeSpan> changes_{};
  void NoteChange(const CellBox& cells);
  // Scratch of `PaintEllipsoid`: each cell column's share of the ellipsoid's equation, per axis.
  std::vector<float> axisShare_[3];
};

}  // namespace rg
