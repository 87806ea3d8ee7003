#pragma once
#include "platform/math/Vec3.h"

namespace rg {

/// The space a chain keeps clear of: the half-space below a floor plane and an upright
/// cone frustum (the stand the chain rises from). Points are moved out by the shortest way:
/// up from the floor; out from the frustum's axis, or over its top when that is shorter.
class ChainClearance {
 public:
  /// No floor and no frustum: every point is clear.
  ChainClearance() = default;
  /// A floor through `point` facing `up`.
  void SetFloor(Vec3 point, Vec3 up);
  /// A frustum standing on `base` along `up`, `height` tall, with the radii at its ends.
  void SetFrustum(Vec3 base, Vec3 up, float bottomRadius, float topRadius, float height);
  bool Active() const { return hasFloor_ || hasFrustum_; }

  /// How far `p` must move to be `margin` clear of both; zero when it is.
  Vec3 PushOut(Vec3 p, float margin) const;
  /// How far `p` must move to be `margin` clear of the frustum alone.
  Vec3 FrustumPush(Vec3 p, float margin) const;

 private:

  bool hasFloor_ = false;
  Vec3 floorPoint_, floorUp_;
  bool hasFrustum_ = false;
  Vec3 base_, up_;
  float bottomRadius_ = 0, topRadius_ = 0, height_ = 0;
};

}  // namespace rg
