/*
 * Computes how far a point has to move to leave a floor's half-space and a cone frustum, each
 * widened by a margin. The setters store the shapes with unit up vectors, and the push methods
 * only return an offset, which the caller applies.
 */
#include "platform/solvers/ChainClearance.h"

#include <algorithm>

namespace rg {

void ChainClearance::SetFloor(Vec3 point, Vec3 up) {
  hasFloor_ = true;
  floorPoint_ = point;
  floorUp_ = up.Normalized();
}

void ChainClearance::SetFrustum(Vec3 base, Vec3 up, float bottomRadius, float topRadius, float height) {
  // A frustum without height or without any radius is switched off, which also keeps `FrustumPush`
  // from dividing by zero height.
  hasFrustum_ = height > 0 && std::max(bottomRadius, topRadius) > 0;
  base_ = base;
  up_ = up.Normalized();
  bottomRadius_ = bottomRadius;
  topRadius_ = topRadius;
  height_ = height;
}

Vec3 ChainClearance::PushOut(Vec3 p, float margin) const {
  Vec3 push = FrustumPush(p, margin);
  if (hasFloor_) {
    // The floor is tested after the frustum's push has been added, so the floor has the last word.
    const float below = Vec3::Dot(floorUp_, floorPoint_ - (p + push)) + margin;
    if (below > 0) push += floorUp_ * below;
  }
  return push;
}

Vec3 ChainClearance::FrustumPush(Vec3 p, float margin) const {
  if (!hasFrustum_) return {};
  const Vec3 rel = p - base_;
  const float h = Vec3::Dot(up_, rel);
  if (h < -margin || h > height_ + margin) return {};
  const float share = std::clamp(h / height_, 0.0f, 1.0f);
  const float radius = bottomRadius_ + (topRadius_ - bottomRadius_) * share + margin;
  Vec3 radial = rel - up_ * h;
  const float distance = radial.Magnitude();
  const float sideways = radius - distance;
  if (sideways <= 0) return {};
  // With radii 2 and 1, height 4 and no margin, a point 3.8 up and 0.5 from the axis needs 0.55
  // sideways but 0.2 upward, so it goes over the top.
  const float over = height_ + margin - h;
  if (over < sideways) return up_ * over;
  // A point on the axis has no way out of its own: it leaves along the frustum's x axis.
  const Vec3 out = distance > 1e-6f ? radial / distance : Vec3::ProjectOnPlane(Vec3::Right(), up_).Normalized();
  return out * sideways;
}

}  // namespace rg
