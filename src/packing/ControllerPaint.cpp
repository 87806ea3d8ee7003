/*
 * Ties the spray can's nozzle, colour and switch to the mesh painter and measures the result.
 * Setters store each value and pass it on to the ray or sphere if present. Step runs from the
 * ray's own before-paint event, so reach and blob size are fresh for that stroke. Update runs only
 * in the painting stage and spaces out the costly coverage measures, which go to the progress
 * listener.
 */
#include "packing/ControllerPaint.h"

#include <algorithm>
#include <vector>

#include "common/FindListener.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "packing/Box.h"
#include "packing/BoxPaintCoverage.h"
#include "packing/ControllerPackObjects.h"
#include "packing/IBoxProgressListener.h"
#include "packing/SprayObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshPaint.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

void ControllerPaint::Awake() { ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this); }

void ControllerPaint::Start() {
  if (Scene* scene = GetScene()) box_ = scene->FindFirstObjectOfType<Box>();
  progressListener_ = FindListener<IBoxProgressListener>(GetScene());
  hitScreen_ = Node().GetComponent<MeshPaintRay>();
  sphere_ = Node().GetComponent<MeshPaintSphere>();
  if (MeshPaintRay* ray = hitScreen_.get()) {
    // The nozzle test in Step uses the same layers as the painting ray, so both look for the same
    // surfaces.
    layerMask_ = ray->layers;
    ray->BeforePaint.Add(*this, [this] { Step(); });
  }
}

void ControllerPaint::OnChangeStateLevel(Stage stage, bool) {
  stage_ = stage;
  if (stage == Stage::PaintingBox) ReportCoverage();
}

void ControllerPaint::Update() {
  if (stage_ != Stage::PaintingBox) return;
  if (isPaint_) sincePaintReport_ += Time::DeltaTime();
  // While a can paints, every little while; and once more as it stops, for the last strokes.
  const bool due = isPaint_ ? sincePaintReport_ >= kReportSeconds : sincePaintReport_ > 0;
  if (due) ReportCoverage();
}

void ControllerPaint::ReportCoverage() {
  // Zeroing the timer also makes the closing report happen once: with painting stopped, nothing
  // adds to it again.
  sincePaintReport_ = 0;
  IBoxProgressListener* listener = progressListener_.get();
  // A level that asks for no paint reports the wanted share itself, so it reads as already
  // reached.
  if (listener) listener->OnBoxPainted(AsksForPaint() ? BoxCoverage() : coverageToTape, coverageToTape);
}

void ControllerPaint::SetColor(Rgba value) {
  color_ = value;
  if (MeshPaintSphere* sphere = sphere_.get()) sphere->color = value;
}

void ControllerPaint::SetPointStartRay(SceneNode* node) {
  pointSpray_ = node;
  if (MeshPaintRay* ray = hitScreen_.get()) ray->PointStartRay = node;
}

void ControllerPaint::SetIsPaint(bool value) {
  isPaint_ = value;
  if (MeshPaintRay* ray = hitScreen_.get()) ray->IsPaint = value;
}

float ControllerPaint::BoxCoverage() const {
  const Box* box = box_.get();
  const ControllerPackObjects* registry = ControllerPackObjects::Instance();
  if (!box || !registry) return 0;
  // Each cell holds one colour, so the shares of the different colours add up.
  std::vector<Rgba> counted;
  float share = 0;
  for (const auto& can : registry->GetSprayObjects()) {
    // Cans sharing a colour are measured once, or their paint would count twice. Two red cans with
    // red at 0.25 and a blue one at 0.2 give 0.45, enough for the default 0.4.
    if (!can || std::find(counted.begin(), counted.end(), can->color) != counted.end()) continue;
    counted.push_back(can->color);
    share += BoxPaintCoverage().Measure(*box, can->color).Fraction();
  }
  return share;
}

bool ControllerPaint::AsksForPaint() const {
  const ControllerPackObjects* registry = ControllerPackObjects::Instance();
  return box_ && registry && !registry->GetSprayObjects().empty();
}

// Tests the need for paint first, which skips the measure when there is none.
bool ControllerPaint::IsBoxPainted() const { return !AsksForPaint() || BoxCoverage() >= coverageToTape; }

// The default 0.04 passes unchanged, while a field set to 0.5 is cut to 0.1.
float ControllerPaint::Reach() const { return std::clamp(maxDistance, kMinReach, kMaxReach); }

void ControllerPaint::Step() {
  MeshPaintRay* ray = hitScreen_.get();
  if (!ray) return;
  ray->MaxRayDistance = Reach();
  SceneNode* spray = pointSpray_.get();
  if (!spray) return;
  RaycastHit hit;
  // The nozzle's pose is read while it is switched off, too.
  if (!Physics::Raycast(spray->Position(), spray->Forward(), hit, kRayLength, layerMask_)) {
    spray->SetActive(false);
    return;
  }
  const float d = hit.distance;
  Log::Info("Dis: " + std::to_string(d) + " MaxDis: " + std::to_string(maxDistance));
  // The nozzle shows farther out than it paints: with the default reach of 0.04 it is hidden from
  // 0.24 on.
  spray->SetActive(d < DistanceDeactivate());
  // The blob is five times the distance, so 0.04 gives a scale of 0.2.
  if (MeshPaintSphere* sphere = sphere_.get()) sphere->scale = Vec3{d, d, d} * 5.0f;
}

}  // namespace rg
