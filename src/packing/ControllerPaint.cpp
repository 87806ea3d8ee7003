#include "packing/ControllerPaint.h"

#include <algorithm>
#include <vector>

#include "level_flow/ChangeStateLevelUtils.h"
#include "packing/Box.h"
#include "packing/BoxPaintCoverage.h"
#include "packing/ControllerPackObjects.h"
#include "packing/SprayObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshPaint.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ControllerPaint::Awake() { ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this); }

void ControllerPaint::Start() {
  if (Scene* scene = GetScene()) _box = scene->FindFirstObjectOfType<Box>();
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

float ControllerPaint::BoxCoverage() const {
  const Box* box = _box.get();
  const ControllerPackObjects* registry = ControllerPackObjects::Instance();
  if (!box || !registry) return 0;
  // Each cell holds one colour, so the shares of the different colours add up.
  std::vector<Rgba> counted;
  float share = 0;
  for (const auto& can : registry->GetSprayObjects()) {
    if (!can || std::find(counted.begin(), counted.end(), can->color) != counted.end()) continue;
    counted.push_back(can->color);
    share += BoxPaintCoverage().Measure(*box, can->color).Fraction();
  }
  return share;
}

bool ControllerPaint::IsBoxPainted() const {
  const ControllerPackObjects* registry = ControllerPackObjects::Instance();
  if (!_box || !registry || registry->GetSprayObjects().empty()) return true;
  return BoxCoverage() >= coverageToTape;
}

float ControllerPaint::Reach() const { return std::clamp(maxDistance, kMinReach, kMaxReach); }

void ControllerPaint::Step() {
  MeshPaintRay* ray = _hitScreen.get();
  if (!ray) return;
  ray->MaxRayDistance = Reach();
  SceneNode* spray = _pointSpray.get();
  if (!spray) return;
  RaycastHit hit;
  // The nozzle's pose is read while it is switched off, too.
  if (!Physics::Raycast(spray->Position(), spray->Forward(), hit, kRayLength, _layerMask)) {
    spray->SetActive(false);
    return;
  }
  const float d = hit.distance;
  Log::Info("Dis: " + std::to_string(d) + " MaxDis: " + std::to_string(maxDistance));
  spray->SetActive(d < DistanceDeactivate());
  if (MeshPaintSphere* sphere = _sphere.get()) sphere->scale = Vec3{d, d, d} * 5.0f;
}

}  // namespace rg
