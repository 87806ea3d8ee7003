#pragma once
#include <cstdint>
#include <unordered_map>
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
/// it). A painted surface's sample points are kept while it keeps its mesh and paint volume,
/// and its answer while its paint keeps its revision, the surface its pose and the question its
/// colour and middle; they are kept for every measure (the bot's goals and plans, the tape and
/// the level's end all ask about the one box), and only for the surfaces the last one met.
class BoxPaintCoverage {
 public:
  PaintCoverage Measure(const Box& box, Rgba color);

 private:
  // What a painted surface's kept answer was measured from.
  struct Surface {
    std::uint64_t mesh = 0;
    PaintSamples samples;  // good while mesh and volume stay
    std::uint64_t revision = 0;
    Mat4 world;
    Rgba color;
    Vec3 middle;
    PaintCoverage coverage;
    bool counted = false;  // whether `coverage` answers for the fields above
    bool met = false;      // by the measure under way
  };
  /// By paint volume id.
  static std::unordered_map<std::uint64_t, Surface>& Kept();

  std::vector<const MeshRenderer*> renderers_;
  MeshLibrary meshes_;
};

}  // namespace rg
