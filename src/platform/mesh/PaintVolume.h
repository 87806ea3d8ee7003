#pragma once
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
  /// Whether the cell around a local point is painted `color`: opaque at least by half and
  /// each channel within `tolerance` of it.
  bool IsPainted(Vec3 local, Rgba color, float tolerance = 0.1f) const;
  /// Whether a cell's colour counts as painted `color` (see `IsPainted`).
  static bool Matches(Rgba cell, Rgba color, float tolerance = 0.1f);
  /// Where the bytes of the cell around a local point start in `Texels()`; -1 outside the grid.
  std::ptrdiff_t CellOffset(Vec3 local) const;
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

 private:
  Bounds bounds_;
  int nx_ = 1, ny_ = 1, nz_ = 1;
  float cell_ = 1;
  float inverseCell_ = 1;
  std::vector<std::uint8_t> texels_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
  // Scratch of `PaintEllipsoid`: each cell column's share of the ellipsoid's equation, per axis.
  std::vector<float> axisShare_[3];
};

}  // namespace rg
