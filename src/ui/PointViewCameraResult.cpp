#include "ui/PointViewCameraResult.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace rg {

Vec3 PointViewCameraResult::FramingPosition(const Camera& camera, Quat rotation, Vec3 center, float radius,
                                            Vec2 viewportCenter, Vec2 viewportSize) {
  const float aspect = camera.Aspect();
  const float tanHalf = std::tan(camera.VerticalFieldOfView(aspect) * 0.5f * Mathf::Deg2Rad);
  // At depth d the screen spans 2 d tanHalf high and that times the aspect wide; the sphere
  // covers 2 radius of it.
  const float byHeight = radius / (std::max(viewportSize.y, 0.01f) * tanHalf);
  const float byWidth = radius / (std::max(viewportSize.x, 0.01f) * tanHalf * aspect);
  const float depth = std::max(byHeight, byWidth);
  const Vec3 local{(viewportCenter.x * 2 - 1) * tanHalf * aspect, (viewportCenter.y * 2 - 1) * tanHalf, 1.0f};
  const Vec3 through = (rotation * local).Normalized();
  const float alongForward = Vec3::Dot(through, rotation * Vec3::Forward());
  return center - through * (depth / std::max(alongForward, 0.1f));
}

void PointViewCameraResult::Start() {
  if (Scene* scene = Node().GetScene()) level_ = scene->FindFirstObjectOfType<ControllerScene>();
}

void PointViewCameraResult::LateUpdate() {
  // Until the end the viewpoint stays where the level put it, so play is the same with it.
  if (!level_ || level_->State() != ControllerScene::Stage::Finish) return;
  // Looked up once: finding the main camera walks the scene.
  if (!viewer_) viewer_ = camera ? camera.get() : Camera::Main();
  Camera* viewer = viewer_.get();
  if (!viewer || !result) return;
  Node().SetPosition(FramingPosition(*viewer, Node().Rotation(), result->Position() + resultOffset, resultRadius,
                                     viewportCenter, viewportSize));
  if (controllerMoveCamera) controllerMoveCamera->SetState(ControllerMoveCamera::State::LookAtFinish);
  SceneNode& view = viewer->Node();
  const float share =
      Mathf::FrameShare(ControllerMoveCamera::kApproachRate * ControllerMoveCamera::kFrameAt60, Time::DeltaTime());
  view.SetRotation(Quat::Slerp(view.Rotation(), Node().Rotation(), share));
}

}  // namespace rg
