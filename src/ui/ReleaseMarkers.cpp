#include "ui/ReleaseMarkers.h"

#include <algorithm>
#include <cmath>

#include "hand/GripPoint.h"
#include "level_flow/ControllerScene.h"
#include "movable/PointRelease.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
// Just above the surface under the release point, so the marker does not flicker in it.
constexpr float kLift = 0.004f;
// A surface this far below the release point's trigger still carries the marker; past it
// (the floor of a deep box) the marker stays at the trigger's foot, where the player sees it.
constexpr float kSurfaceReach = 0.15f;

// Where a ray down from `from` meets a solid surface within `reach`; `fallback` otherwise.
// The arm's target (layer Utils) rides above every surface and is not one.
float SurfaceBelow(Vec3 from, float reach, float fallback) {
  const std::uint32_t mask = ~Layers::GetMask({ControllerScene::LayerName(ControllerScene::Layer::Utils)});
  RaycastHit hit;
  if (Physics::Raycast(from, Vec3::Down(), hit, reach, mask, QueryTriggers::Ignore)) return hit.point.y;
  return fallback;
}
}  // namespace

void ReleaseMarkers::Start() {
  Scene* scene = GetScene();
  if (!scene || !marker) return;
  gripPoint_ = scene->FindFirstObjectOfType<GripPoint>(true);
  for (PointRelease* release : scene->FindObjectsOfType<PointRelease>(true)) {
    // Beside the release point, not below it: what lies under a release point is what was put there.
    SceneNode* node = Instantiate(*marker);
    if (!node) continue;
    node->SetActive(false);
    placed_.push_back({Ref<PointRelease>(release), Ref<SceneNode>(node)});
  }
}

void ReleaseMarkers::LateUpdate() {
  time_ += Time::DeltaTime();
  const GripPoint* grip = gripPoint_.get();
  for (const Placed& placed : placed_) {
    SceneNode* node = placed.node.get();
    const PointRelease* release = placed.release.get();
    if (!node) continue;
    const bool shown = release && grip && release->Node().ActiveInHierarchy() && grip->CarriesObjectFor(*release);
    if (node->ActiveSelf() != shown) node->SetActive(shown);
    if (shown) Place(*release, *node);
  }
}

SceneNode* ReleaseMarkers::MarkerOf(const PointRelease& release) const {
  for (const Placed& placed : placed_)
    if (placed.release.get() == &release) return placed.node.get();
  return nullptr;
}

void ReleaseMarkers::Place(const PointRelease& release, SceneNode& node) const {
  const SceneNode& at = release.Node();
  Vec3 centre = at.Position();
  float height = 0;
  float width = kMinWidth;
  if (const auto* box = at.GetComponent<BoxCollider>()) {
    const Vec3 scale = at.LossyScale();
    const Vec3 size = Vec3::Scale(box->Size(), {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    centre = at.TransformPoint(box->Center());
    height = size.y;
    width = std::max(size.x, size.z);
  }
  const float footY = centre.y - height / 2;
  const Vec3 foot{centre.x, SurfaceBelow(centre, height / 2 + kSurfaceReach, footY) + kLift, centre.z};
  const float pulse = 1 + kPulse * std::sin(2 * Mathf::Pi * time_ / kPulsePeriod);
  const float across = std::clamp(width, kMinWidth, kMaxWidth) * pulse;
  node.SetPosition(foot);
  node.SetLocalScale({across, 1, across});
}

}  // namespace rg
