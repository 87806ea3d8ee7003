#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/mesh/Mesh.h"

namespace rg {

/// A shadow caster of one frame as the shadow map sees it.
struct CasterPose {
  std::uint64_t mesh = 0, revision = 0;
  SubMesh range;
  Mat4 model;
};

/// Sorts a frame's shadow casters into settled ones (still for a while: drawn once into a kept
/// depth map) and moving ones (drawn over a copy of it every frame), so that a moving arm does
/// not redraw the whole table's casters. Casters are matched to the last frame's by their place
/// in the draw order; a different list (another count, mesh or sub-mesh) settles nothing anew.
class ShadowCasters {
 public:
  /// Frames a caster keeps its pose before it settles: one that only pauses stays moving, so
  /// the kept map is not redrawn on every pause.
  static constexpr int kSettleFrames = 30;

  /// Takes this frame's casters and the key of the light's box they are drawn in.
  void Update(const std::vector<CasterPose>& casters, std::uint64_t boxKey);
  bool Settled(std::size_t i) const { return settled_[i]; }
  bool AnySettled() const { return anySettled_; }
  bool AnyMoving() const { return anyMoving_; }
  /// The settled set or the box differs from what the kept map was drawn from.
  bool KeptMapStale() const { return stale_; }

 private:
  std::vector<CasterPose> last_;
  std::vector<int> stillFrames_;
  std::vector<bool> settled_;
  std::uint64_t boxKey_ = 0;
  bool anySettled_ = false, anyMoving_ = false, stale_ = true;
};

}  // namespace rg
