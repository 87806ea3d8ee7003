/*
 * Tweens a surface between its resting places and keeps points on a flat panel's face. Moves start
 * from the pose held by `TransformStart`, found in `Awake`. The two face methods share
 * `FaceLimits`, work in the node's own axes relative to the box centre, and convert back to world
 * space.
 */
#include "hand/PanelMoving.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace rg {

void PanelMoving::Awake() { _transformStart = Node().GetComponent<rg::TransformStart>(); }

void PanelMoving::MoveTo(Vec3 offset) {
  if (!_transformStart) return;
  // The offset is added to the start position, not the current one, so repeated calls do not add
  // up.
  Tweens::Move(&Node(), _transformStart->Position() + offset, 0.5f);
}

void PanelMoving::MoveToScotch() {
  if (borderScotch) borderScotch->SetActive(true);
  if (pointScotch) Tweens::Move(&Node(), pointScotch->Position(), 0.5f);
}

void PanelMoving::MoveToStart() { MoveTo(Vec3::Zero()); }

void PanelMoving::Activate() {
  Node().SetActive(true);
  if (!_transformStart) return;
  if (typeSurface == TypeSurface::Panel)
    Tweens::Move(&Node(), _transformStart->Position(), 0.5f);
  else
    Tweens::Scale(&Node(), _transformStart->Scale(), 3.0f);
}

void PanelMoving::Deactivate() {
  Node().SetActive(false);
  if (typeSurface == TypeSurface::Sphere) Tweens::Scale(&Node(), Vec3::Zero(), 0.5f);
}

bool PanelMoving::FaceLimits(float margin, Vec3& centre, float& limitX, float& limitZ) const {
  if (typeSurface != TypeSurface::Panel) return false;
  const BoxCollider* box = Node().GetComponent<BoxCollider>();
  if (!box) return false;
  const Vec3 scale = Node().LossyScale();
  auto limit = [margin](float size, float axisScale) {
    // The margin is in world units and the size in local ones, hence the division: size 1, scale 2
    // and margin 0.1 give 0.5 - 0.05 = 0.45. A near-zero scale returns 0 before it can divide.
    const float s = std::abs(axisScale);
    if (s < 1e-6f) return 0.0f;
    // A margin wider than the half face would go negative and hand `std::clamp` reversed bounds,
    // which is undefined; 0 pins the point to the centre line instead.
    return std::max(0.0f, size / 2 - margin / s);
  };
  centre = box->Center();
  limitX = limit(box->Size().x, scale.x);
  limitZ = limit(box->Size().z, scale.z);
  return true;
}

Vec3 PanelMoving::ClampOntoFace(Vec3 position, float margin) const {
  Vec3 centre;
  float limitX = 0, limitZ = 0;
  if (!FaceLimits(margin, centre, limitX, limitZ)) return position;
  Vec3 local = Node().InverseTransformPoint(position) - centre;
  local.x = std::clamp(local.x, -limitX, limitX);
  local.z = std::clamp(local.z, -limitZ, limitZ);
  return Node().TransformPoint(local + centre);
}

Vec3 PanelMoving::KeepPushOnFace(Vec3 position, Vec3 push, float margin) const {
  Vec3 centre;
  float limitX = 0, limitZ = 0;
  if (!FaceLimits(margin, centre, limitX, limitZ)) return push;
  const Vec3 local = Node().InverseTransformPoint(position) - centre;
  Vec3 localPush = Node().InverseTransformDirection(push);
  auto stopAtEdge = [](float at, float limit, float& along) {
    // Only the outward part is dropped, so a point at or past the edge can still move back in: at
    // 0.45 with limit 0.45, a push of 0.2 becomes 0 while -0.2 stays.
    if ((at >= limit && along > 0) || (at <= -limit && along < 0)) along = 0;
  };
  stopAtEdge(local.x, limitX, localPush.x);
  stopAtEdge(local.z, limitZ, localPush.z);
  return Node().TransformDirection(localPush);
}

}  // namespace rg
