#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneSystem.h"

namespace rg {

class MeshRenderer;

/// The brush of mesh painting: its colour and its size along the three axes (a scale of 1
/// covers a sphere one unit across).
class MeshPaintSphere : public Component {
 public:
  Rgba color = Rgba::White();
  Vec3 scale{1, 1, 1};
};

/// Paints where a ray from a node meets a mesh. While `IsPaint` is set, after every
/// component's late update it casts a ray from `PointStartRay` along that node's forward
/// axis against `layers` (through `MeshPaintSystem`); a hit no farther than `MaxRayDistance`
/// lays the `MeshPaintSphere` of this node (colour and size) onto the meshes on and below the
/// hit object that it reaches: the hit collider's body, or the collider's own node when it
/// has none. Successive hits on the same node make one stroke: the sphere is laid all along
/// the way from last frame's hit to this one's, so a fast sweep paints a line, with no more
/// blobs than the nozzle's own way needs. A miss, a hit out of reach, another node or
/// painting switched off ends the stroke.
class MeshPaintRay : public Component {
 public:
  /// How far the ray looks for a surface, whatever `MaxRayDistance` is.
  static constexpr float kRayLength = 20.0f;

  Ref<SceneNode> PointStartRay;
  bool IsPaint = false;
  float MaxRayDistance = kRayLength;
  LayerMask layers;
  /// Runs at the start of each painting step, before the ray is cast: the nozzle has its
  /// pose of this frame then, so a controller that sizes or aims the brush from it matches
  /// the stroke laid.
  Action<> BeforePaint;

  void Awake() override;
  /// One painting step; the scene's `MeshPaintSystem` runs it once a frame.
  void Paint();
  /// Whether last frame's hit continues into this frame's (a stroke is under way).
  bool InStroke() const { return static_cast<bool>(strokeNode_); }

 private:
  void PaintStroke(SceneNode& hitNode, Vec3 point, Vec3 nozzleWorld, const MeshPaintSphere& sphere);
  /// Lays a sphere of `radius` at each of this frame's `blobs_` onto the meshes on and below
  /// the hit object that it reaches.
  void PaintBlobs(SceneNode& hitNode, float radius, Rgba color);

  MeshLibrary meshes_;
  Ref<SceneNode> strokeNode_;             // the node the stroke is on; empty between strokes
  Vec3 strokeLocal_;                      // last hit in that node's space, so a turning box keeps it
  Vec3 strokeNozzle_;                     // last frame's nozzle in that node's space
  std::vector<Vec3> blobs_;               // this frame's blob centres, in the world
  std::vector<MeshRenderer*> renderers_;  // the hit object's meshes, gathered each frame
};

/// Runs every active `MeshPaintRay` of its scene once a frame, after every late update, so
/// the ray starts where this frame's movement left the nozzle.
class MeshPaintSystem : public SceneSystem {
 public:
  explicit MeshPaintSystem(Scene&) {}
  void AfterLateUpdate(Scene& scene) override;
  /// After the other systems' late step: the arm's solver poses the hand that holds the nozzle.
  int Order() const override { return 100; }

 private:
  std::vector<MeshPaintRay*> rays_;  // the scene's rays, gathered again when its structure changes
  std::uint64_t gathered_ = ~std::uint64_t{0};
};

}  // namespace rg
