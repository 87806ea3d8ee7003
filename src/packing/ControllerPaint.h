#pragma once
#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace rg {

class Box;
class IBoxProgressListener;
class MeshPaintRay;
class MeshPaintSphere;
class SceneNode;

/// The link between the spray cans and the mesh painting on its node: a raised can sets the
/// nozzle, the colour and the painting switch here; each frame the controller shows the
/// nozzle only while a surface is near enough and sizes the blob by the distance. It also
/// says whether the box is painted enough to be taped (`coverageToTape`).
class ControllerPaint : public Component, public IChangeStateLevelListener {
 public:
  using Stage = ControllerScene::Stage;
  /// How far the paint ray looks for a surface.
  static constexpr float kRayLength = 20.0f;

  /// Registers as a stage listener of its node.
  void Awake() override;
  /// Takes the painting component's ray and sphere and the ray's layers, and steps right
  /// before each of the ray's painting steps.
  void Start() override;
  /// The per-frame step: shows or hides the nozzle by the distance to the surface it points
  /// at and sizes the blob. It runs after every late update (the raised can turns the
  /// gripper there, and the arm follows), so the blob is sized for the nozzle it paints from.
  void Step();
  /// Measures the paint now and then while a can paints, for the box's progress listener.
  void Update() override;
  /// `PaintingBox` sends the coverage it starts from.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  Rgba color() const { return color_; }
  /// Stores the colour and gives it to the paint sphere.
  void SetColor(Rgba value);
  SceneNode* PointStartRay() const { return pointSpray_.get(); }
  /// Stores the nozzle and makes it the start of the painting ray.
  void SetPointStartRay(SceneNode* node);
  bool isPaint() const { return isPaint_; }
  /// Switches painting on or off.
  void SetIsPaint(bool value);

  /// The share of the box's visible outside the cans' colours cover together. Samples every
  /// triangle of the box: ask when it matters, not every frame.
  float BoxCoverage() const;
  /// Whether the box is painted enough to be taped: a level without a box or cans asks
  /// for no paint.
  bool IsBoxPainted() const;

  /// The nearest and farthest the nozzle may be from the box to paint, in metres. The paint
  /// sphere grows with the distance, and so does what it costs each frame.
  static constexpr float kMinReach = 0.01f;
  static constexpr float kMaxReach = 0.1f;
  /// How near the nozzle must be to the box to paint (from kMinReach to kMaxReach).
  float maxDistance = 0.04f;
  /// The share of the box's visible outside that must be painted before it is taped.
  float coverageToTape = 0.4f;
  /// Seconds between two measures of the paint sent to the progress listener while a can
  /// paints (a measure samples the whole box).
  static constexpr float kReportSeconds = 0.5f;
  Ref<SceneNode> pointTargetRay;

 private:
  /// The reach kept within its range, whatever the field was set to.
  float Reach() const;
  float DistanceDeactivate() const { return Reach() + 0.2f; }
  /// Whether the level has a box and cans to paint it with.
  bool AsksForPaint() const;
  void ReportCoverage();

  Rgba color_ = Rgba::White();
  Ref<SceneNode> pointSpray_;
  Ref<MeshPaintRay> hitScreen_;
  Ref<MeshPaintSphere> sphere_;
  bool isPaint_ = false;
  LayerMask layerMask_;
  Ref<Box> box_;
  Ref<IBoxProgressListener> progressListener_;
  Stage stage_ = Stage::None;
  // Seconds of painting since the last measure sent; a measure is due once painting stops.
  float sincePaintReport_ = 0;
};

}  // namespace rg
