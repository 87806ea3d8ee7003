/*
 * Passes a can's nozzle, colour and switch on to the ray and sphere that do the painting, and
 * adjusts both before each painting step. The setters store their value and forward it only if the
 * part is there, which takes Start to have run.
 */
#include "packing/ControllerPaint.h"

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshPaint.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ControllerPaint::Awake() { ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this); }

void ControllerPaint::Start() {
  _hitScreen = Node().GetComponent<MeshPaintRay>();
  _sphere = Node().GetComponent<MeshPaintSphere>();
  if (MeshPaintRay* ray = _hitScreen.get()) {
    _layerMask = ray->layers;
    ray->BeforePaint.Add(*this, [this] { Step(); });
  }
}

void ControllerPaint::SetColor(Rgba value) {
  _color = value;
  if (MeshPaintSphere* sphere = _sphere.get()) sphere->color = value;
}

void ControllerPaint::SetPointStartRay(SceneNode* node) {
  _pointSpray = node;
  if (MeshPaintRay* ray = _hitScreen.get()) ray->PointStartRay = node;
}

void ControllerPaint::SetIsPaint(bool value) {
  _isPaint = value;
  if (MeshPaintRay* ray = _hitScreen.get()) ray->IsPaint = value;
}

void ControllerPaint::Step() {
  MeshPaintRay* ray = _hitScreen.get();
  if (!ray) return;
  // Set ahead of the nozzle test, so a changed maxDistance reaches the ray even while no can is
  // raised.
  ray->MaxRayDistance = maxDistance;
  SceneNode* spray = _pointSpray.get();
  if (!spray) return;
  RaycastHit hit;
  // The nozzle's pose is read while it is switched off, too.
  if (!Physics::Raycast(spray->Position(), spray->Forward(), hit, kRayLength, _layerMask)) {
    // With no surface within kRayLength the nozzle is hidden and the blob keeps its last size.
    spray->SetActive(false);
    return;
  }
  const float d = hit.distance;
  Log::Info("Dis: " + std::to_string(d) + " MaxDis: " + std::to_string(maxDistance));
  // With maxDistance at 1 the limit is 1.2, so a surface at 1.1 still shows the nozzle and one at
  // 1.3 hides it.
  spray->SetActive(d < DistanceDeactivate());
  // The blob grows with distance: 0.4 away gives a scale of 2 on each axis.
  if (MeshPaintSphere* sphere = _sphere.get()) sphere->scale = Vec3{d, d, d} * 5.0f;
}

}  // namespace rg
