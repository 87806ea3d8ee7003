#include "platform/render/MeshPaint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {
// A stroke across the whole reach in one frame still paints in bounded time.
constexpr int kMaxStrokeSteps = 256;

// The object a hit paints: a collider's body when it has one (a box built of several child
// colliders is one object, and its meshes need not sit below the collider that was hit),
// else the collider's own node.
SceneNode* PaintedNode(const RaycastHit& hit) {
  if (RigidBody* body = hit.Rigidbody()) return &body->Node();
  return hit.Node();
}
}  // namespace

void MeshPaintRay::Awake() {
  if (Scene* scene = GetScene()) scene->System<MeshPaintSystem>();
}

void MeshPaintSystem::AfterLateUpdate(Scene& scene) {
  for (MeshPaintRay* ray : scene.FindObjectsOfType<MeshPaintRay>())
    if (ray->IsActiveAndEnabled()) ray->Paint();
}

void MeshPaintRay::Paint() {
  BeforePaint();
  SceneNode* start = PointStartRay.get();
  auto* sphere = Node().GetComponent<MeshPaintSphere>();
  RaycastHit hit;
  SceneNode* node = nullptr;
  if (IsPaint && start && sphere && Physics::Raycast(start->Position(), start->Forward(), hit, kRayLength, layers) &&
      hit.distance <= MaxRayDistance)
    node = PaintedNode(hit);
  if (!node) {
    strokeNode_ = {};
    return;
  }
  PaintStroke(*node, hit.point, *sphere);
}

void MeshPaintRay::PaintStroke(SceneNode& hitNode, Vec3 point, const MeshPaintSphere& sphere) {
  // Volumes paint round spheres, so an uneven scale paints its mean radius.
  const float radius = (sphere.scale.x + sphere.scale.y + sphere.scale.z) / 6.0f;
  if (strokeNode_.get() == &hitNode && radius > 0) {
    // Blobs half a radius apart leave no gap between last frame's hit and this one.
    const Vec3 from = hitNode.TransformPoint(strokeLocal_);
    const float length = (point - from).Magnitude();
    const int steps = std::min(kMaxStrokeSteps, static_cast<int>(std::ceil(length / (radius * 0.5f))));
    for (int i = 1; i < steps; ++i)
      PaintAt(hitNode, Vec3::Lerp(from, point, static_cast<float>(i) / static_cast<float>(steps)), radius,
              sphere.color);
  }
  PaintAt(hitNode, point, radius, sphere.color);
  strokeNode_ = &hitNode;
  strokeLocal_ = hitNode.InverseTransformPoint(point);
}

void MeshPaintRay::PaintAt(SceneNode& hitNode, Vec3 point, float radius, Rgba color) {
  for (MeshRenderer* renderer : hitNode.GetComponentsInChildren<MeshRenderer>()) {
    if (!renderer->paint) {
      auto* filter = renderer->Node().GetComponent<MeshFilter>();
      if (!filter) continue;
      std::string error;
      const Mesh* mesh = meshes_.Get(filter->mesh, error);
      if (!mesh) continue;  // only a mesh this painter can resolve gets a volume sized to it
      renderer->paint = std::make_unique<PaintVolume>(mesh->ComputeBounds());
    }
    renderer->paint->PaintSphere(RenderListBuilder::WorldMatrix(renderer->Node()), point, radius, color);
  }
}

}  // namespace rg
