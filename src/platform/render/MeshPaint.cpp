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
  if (scene.StructureVersion() != gathered_) {
    rays_.clear();
    for (int i = 0; i < scene.RootCount(); ++i) scene.Root(i)->CollectInChildren<MeshPaintRay>(rays_, true);
    gathered_ = scene.StructureVersion();
  }
  for (std::size_t i = 0; i < rays_.size(); ++i)
    if (rays_[i]->IsActiveAndEnabled()) rays_[i]->Paint();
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
  PaintStroke(*node, hit.point, start->Position(), *sphere);
}

void MeshPaintRay::PaintStroke(SceneNode& hitNode, Vec3 point, Vec3 nozzleWorld, const MeshPaintSphere& sphere) {
  // Volumes paint round spheres, so an uneven scale paints its mean radius.
  const float radius = (sphere.scale.x + sphere.scale.y + sphere.scale.z) / 6.0f;
  const Vec3 nozzle = hitNode.InverseTransformPoint(nozzleWorld);
  blobs_.clear();
  if (strokeNode_.get() == &hitNode && radius > 0) {
    // Blobs half a radius apart leave no gap between last frame's hit and this one. A hit
    // that runs far ahead of the nozzle (a grazing ray, a jump over an edge to another face)
    // gets no more blobs than twice the nozzle's own way over the surface needs.
    const Vec3 from = hitNode.TransformPoint(strokeLocal_);
    const float length = (point - from).Magnitude();
    const float nozzleWay = 2.0f * hitNode.TransformVector(nozzle - strokeNozzle_).Magnitude();
    const float spacing = radius * 0.5f;
    const int steps = std::min(kMaxStrokeSteps, static_cast<int>(std::ceil(std::min(length, nozzleWay) / spacing)));
    for (int i = 1; i < steps; ++i)
      blobs_.push_back(Vec3::Lerp(from, point, static_cast<float>(i) / static_cast<float>(steps)));
  }
  blobs_.push_back(point);
  PaintBlobs(hitNode, radius, sphere.color);
  strokeNode_ = &hitNode;
  strokeLocal_ = hitNode.InverseTransformPoint(point);
  strokeNozzle_ = nozzle;
}

void MeshPaintRay::PaintBlobs(SceneNode& hitNode, float radius, Rgba color) {
  renderers_.clear();
  hitNode.CollectInChildren<MeshRenderer>(renderers_, false);
  for (MeshRenderer* renderer : renderers_) {
    if (!renderer->paint) {
      auto* filter = renderer->Node().GetComponent<MeshFilter>();
      if (!filter) continue;
      std::string error;
      const Mesh* mesh = meshes_.Get(filter->mesh, error);
      if (!mesh) continue;  // only a mesh this painter can resolve gets a volume sized to it
      renderer->paint = std::make_unique<PaintVolume>(mesh->ComputeBounds());
    }
    // Each blob paints only the meshes it reaches: one matrix inverse per mesh and frame, and
    // a box test per blob, before any cell is looked at.
    const Mat4 localToWorld = RenderListBuilder::WorldMatrix(renderer->Node());
    const Mat4 worldToLocal = localToWorld.Inverse();
    const Vec3 radii = PaintVolume::LocalRadii(localToWorld, radius);
    const Bounds& grid = renderer->paint->GridBounds();
    for (Vec3 blob : blobs_) {
      const Vec3 local = worldToLocal.MultiplyPoint3x4(blob);
      if (!grid.Intersects({local - radii, local + radii})) continue;
      renderer->paint->PaintEllipsoid(local, radii, color);
    }
  }
}

}  // namespace rg
