/*
 * Moves a work surface between its poses and keeps points and pushes within the face of a flat
 * one. The movement calls start tweens from the pose that Awake looks up, and most do nothing
 * without it. The limiting calls share one scheme: FaceLimits gives the allowed half extents, the
 * work is done in the node's local space relative to the collider's centre, and PanelBeyond
 * decides whether an edge is open because a neighbouring panel continues there.
 */
#include "hand/PanelMoving.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"

namespace rg {

void PanelMoving::Awake() { transformStart_ = Node().GetComponent<rg::TransformStart>(); }

void PanelMoving::MoveTo(Vec3 offset) {
  if (!transformStart_) return;
  Tweens::Move(&Node(), transformStart_->Position() + offset, 0.5f);
}

void PanelMoving::MoveToScotch() {
  if (borderScotch) borderScotch->SetActive(true);
  if (pointScotch) Tweens::Move(&Node(), pointScotch->Position(), 0.5f);
}

void PanelMoving::MoveToStart() { MoveTo(Vec3::Zero()); }

void PanelMoving::Activate() {
  // The node is switched on even when no start pose exists; only the tween is skipped then.
  Node().SetActive(true);
  if (!transformStart_) return;
  if (typeSurface == TypeSurface::Panel)
    Tweens::Move(&Node(), transformStart_->Position(), 0.5f);
  else
    Tweens::Scale(&Node(), transformStart_->Scale(), 3.0f);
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
  // The margin is in world units but the box size is local, so it is divided by the scale. With
  // size 1, scale 2 and margin 0.1 the limit is 0.5 - 0.05 = 0.45 local, which is 0.9 of a world
  // half extent of 1.
  auto limit = [margin](float size, float axisScale) {
    const float s = std::abs(axisScale);
    if (s < 1e-6f) return 0.0f;
    // Never negative: a panel narrower than two margins pins points to its centre line, and
    // std::clamp keeps a valid range.
    return std::max(0.0f, size / 2 - margin / s);
  };
  centre = box->Center();
  limitX = limit(box->Size().x, scale.x);
  limitZ = limit(box->Size().z, scale.z);
  return true;
}

Vec3 PanelMoving::ClampOntoFace(Vec3 position, float margin) const { return Clamp(position, margin, false); }

Vec3 PanelMoving::ClampOntoSurface(Vec3 position, float margin) const { return Clamp(position, margin, true); }

Vec3 PanelMoving::Clamp(Vec3 position, float margin, bool throughOpenEdges) const {
  Vec3 centre;
  float limitX = 0, limitZ = 0;
  if (!FaceLimits(margin, centre, limitX, limitZ)) return position;
  Vec3 local = Node().InverseTransformPoint(position) - centre;
  // Both axes are limited before either edge is tested, so near a corner the neighbour search
  // still starts from within this face.
  const Vec3 onFace = {std::clamp(local.x, -limitX, limitX), local.y, std::clamp(local.z, -limitZ, limitZ)};
  auto clampAxis = [&](float& at, float limit, Vec3 outward) {
    if (std::abs(at) <= limit) return;
    if (throughOpenEdges && PanelBeyond(onFace, outward * (at > 0 ? 1.0f : -1.0f), margin, centre)) return;
    at = std::clamp(at, -limit, limit);
  };
  clampAxis(local.x, limitX, Vec3::Right());
  clampAxis(local.z, limitZ, Vec3::Forward());
  return Node().TransformPoint(local + centre);
}

Vec3 PanelMoving::KeepPushOnFace(Vec3 position, Vec3 push, float margin) const {
  Vec3 centre;
  float limitX = 0, limitZ = 0;
  if (!FaceLimits(margin, centre, limitX, limitZ)) return push;
  const Vec3 local = Node().InverseTransformPoint(position) - centre;
  const Vec3 onFace = {std::clamp(local.x, -limitX, limitX), local.y, std::clamp(local.z, -limitZ, limitZ)};
  Vec3 localPush = Node().InverseTransformDirection(push);
  auto stopAtEdge = [&](float at, float limit, float& along, Vec3 outward) {
    // A point exactly on the limit already counts as at the edge, while a push back inward passes
    // even from beyond it.
    const bool out = (at >= limit && along > 0) || (at <= -limit && along < 0);
    if (out && !PanelBeyond(onFace, outward * (along > 0 ? 1.0f : -1.0f), margin, centre)) along = 0;
  };
  stopAtEdge(local.x, limitX, localPush.x, Vec3::Right());
  stopAtEdge(local.z, limitZ, localPush.z, Vec3::Forward());
  return Node().TransformDirection(localPush);
}

bool PanelMoving::PanelBeyond(Vec3 onFace, Vec3 outward, float margin, Vec3 centre) const {
  const BoxCollider* box = Node().GetComponent<BoxCollider>();
  if (!box) return false;
  const Vec3 size = box->Size();
  const Vec3 scale = Node().LossyScale();
  // The point just past the edge, on the plane of the face.
  Vec3 past = onFace;
  auto pastEdge = [margin](float half, float axisScale) {
    const float s = std::abs(axisScale);
    return half + (s < 1e-6f ? 0.0f : margin / s);
  };
  // The signed unit axis picks the side. With half extent 0.5, scale 2 and margin 0.1, the probe
  // sits at 0.55 local, 0.1 world units past the edge.
  if (outward.x != 0) past.x = outward.x * pastEdge(size.x / 2, scale.x);
  if (outward.z != 0) past.z = outward.z * pastEdge(size.z / 2, scale.z);
  past.y = size.y / 2;
  const Vec3 up = Node().Up();
  const Vec3 face = Node().TransformPoint(past + centre);
  // All hits are examined, since the nearest one may be this panel or an object without a panel.
  for (const RaycastHit& hit : Physics::RaycastAll(face + up * kNeighbourReach, -up, 2 * kNeighbourReach,
                                                   1u << Node().Layer(), QueryTriggers::Ignore)) {
    const SceneNode* other = hit.Node();
    const PanelMoving* panel = other ? other->GetComponent<PanelMoving>() : nullptr;
    if (!panel || panel == this || panel->typeSurface != TypeSurface::Panel) continue;
    // A dot product of 0.999 allows a tilt of roughly 2.5 degrees between the faces.
    if (std::abs(Vec3::Dot(hit.point - face, up)) <= kSameHeight && Vec3::Dot(hit.normal, up) > kParallel) return true;
  }
  return false;
}

}  // namespace rg
