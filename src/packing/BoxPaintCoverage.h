#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/PaintCoverage.h"

namespace rg {

class Box;
class MeshRenderer;

/// How much of the closed box's visible surface a colour covers: the faces of its meshes that
/// are not turned down and face away from the middle of the box (its outside: the walls'
/// outer faces and the top of its wings, not the inside; the tape laid on it is no part of
/// it). Each surface's sample points are kept while it keeps its mesh and paint volume, and
/// its answer while its paint keeps its revision and the surface its pose: keep one of these
/// to ask often.
class BoxPaintCoverage {
 public:
  PaintCoverage Measure(const Box& box, Rgba color);

 private:
  // What a surface's kept answer was measured from.
  struct Surface {
    std::uint64_t mesh = 0;   // ids start at 1: 0 is not sampled yet
    std::uint64_t paint = 0;  // the volume's id, 0 unpainted
    std::uint64_t revision = 0;
    Mat4 world;
    PaintSamples samples;  // good while mesh and volume stay
    PaintCoverage coverage;
    bool counted = false;  // whether `coverage` answers for the fields above
  };

  std::vector<const MeshRenderer*> renderers_;
  std::vector<Surface> surfaces_;
  Rgba color_;
  Vec3 middle_;
  MeshLibrary meshes_;
};

}  // namespace rg
