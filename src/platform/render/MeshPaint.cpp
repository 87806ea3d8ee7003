#include "platform/render/MeshPaint.h"

#include <memory>

#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/scene/Scene.h"

namespace rg {

void MeshPaintRay::Awake() {
  if (Scene* scene = GetScene()) scene->System<MeshPaintSystem>();
}

void MeshPaintSystem::AfterLateUpdate(Scene& scene) {
  for (MeshPaintRay* ray : scene.FindObjectsOfType<MeshPaintRay>())
    if (ray->IsActiveAndEnabled()) ray->Paint();
}

void MeshPaintRay::Paint() {
  if (!IsPaint) return;
  SceneNode* start = PointStartRay.get();
  auto* sphere = Node().GetComponent<MeshPaintSphere>();
  if (!start || !sphere) return;
  RaycastHit hit;
  if (!Physics::Raycast(start->Position(), start->Forward(), hit, kRayLength, layers)) return;
  if (hit.distance > MaxRayDistance) return;
  if (SceneNode* node = hit.Node()) PaintAt(*node, hit.point, *sphere);
}

void MeshPaintRay::PaintAt(SceneNode& hitNode, Vec3 point, const MeshPaintSphere& sphere) {
  // Volumes paint round spheres, so an uneven scale paints its mean radius.
  const float radius = (sphere.scale.x + sphere.scale.y + sphere.scale.z) / 6.0f;
  for (MeshRenderer* renderer : hitNode.GetComponentsInChildren<MeshRenderer>()) {
    if (!renderer->paint) {
      auto* filter = renderer->Node().GetComponent<MeshFilter>();
      if (!filter) continue;
      std::string error;
      const Mesh* mesh = meshes_.Get(filter->mesh, error);
      if (!mesh) continue;  // only a mesh this painter can resolve gets a volume sized to it
      renderer->paint = std::make_unique<PaintVolume>(mesh->ComputeBounds());
    }
    renderer->paint->PaintSphere(RenderListBuilder::WorldMatrix(renderer->Node()), point, radius, sphere.color);
  }
}

}  // namespace rg
