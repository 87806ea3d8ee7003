#pragma once
#include "camera/ControllerMoveCamera.h"
#include "camera/PointViewCamera.h"
#include "level_flow/ControllerScene.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// The finish viewpoint that frames the level's result (the box, the dish). Once the level
/// is finished, after all per-frame updates, it places its node where a camera turned as the
/// node is turned sees a sphere around the result in the part of the screen the completion
/// view leaves free, so the camera gliding there shows the result whole and clear of the
/// view's buttons. It keeps the camera heading here, so that no late request of the play
/// (the burner's view of the dish) takes it away, and turns it at the glide's pace to the
/// node's rotation, a view from the side the arm does not stand on.
class PointViewCameraResult : public PointViewCamera {
 public:
  void Start() override;
  void LateUpdate() override;

  /// Where `camera`, turned to `rotation`, must stand to show the sphere at `center` of
  /// `radius` within the viewport rectangle of `viewportCenter` and `viewportSize`
  /// (fractions of the screen), the tighter of its height and width deciding.
  static Vec3 FramingPosition(const Camera& camera, Quat rotation, Vec3 center, float radius, Vec2 viewportCenter,
                              Vec2 viewportSize);

  /// The camera that glides here; the main camera when empty.
  Ref<Camera> camera;
  /// The camera's controller, held on this viewpoint once the level is finished.
  Ref<ControllerMoveCamera> controllerMoveCamera;
  /// The result to show, and the middle of what is shown relative to its node's position.
  Ref<SceneNode> result;
  Vec3 resultOffset;
  float resultRadius = 0.3f;
  /// The free part of the screen: its middle and size as fractions of width and height.
  Vec2 viewportCenter{0.5f, 0.53f};
  Vec2 viewportSize{0.85f, 0.36f};

 private:
  Ref<ControllerScene> level_;
  Ref<Camera> viewer_;
};

}  // namespace rg
