#pragma once
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "movable/MovedObject.h"
#include "packing/StatePaintingStage.h"
#include "platform/math/Rgba.h"
#include "platform/widgets/UiCall.h"

namespace rg {

class GripPoint;
class ControllerPaint;

/// A spray can: it waits 5 units above its place in the rack and glides down when painting
/// begins; held raised, it turns the gripper toward the paint controller's aim point and
/// paints in its colour from its nozzle; let go in the rack, it glides back to its place.
/// A tap while it is raised puts it back the same way from wherever the gripper is.
class SprayObject : public MovedObject, public IChangeStateLevelListener {
 public:
  /// Height above its place at which the can waits out of sight.
  static constexpr float kHiddenHeight = 5.0f;

  /// Its own creation step: out of play, with the paint controller found, moved up out of
  /// sight (its `TransformStart` has recorded its place in the rack before).
  void Awake() override;
  /// The glide into the rack while painting begins.
  void Update() override;

  /// Back above its place, growing to its start scale.
  void Spawn() override;
  /// The base start step, then the can's colour on its paint material and its spray.
  void OnStart() override;
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  /// Aims the gripper, paints, and arms the tap that puts the can back.
  void Raise(IGripper& gripPoint, IGripTarget* target) override;
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  /// `PaintingBox` brings the can into play gliding down; any other stage sends it up.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;
  /// The put-back tap: a can still raised by `gripPoint` stops painting and is let go, so it
  /// glides back to its place in the rack. Nothing otherwise (a tap armed by an earlier hold).
  void PutBack(GripPoint& gripPoint);

  void SetStatePaintingStage(StatePaintingStage state) { statePaintingStage_ = state; }

  Ref<SceneNode> pointSpray;
  Rgba color = Rgba::White();
  std::vector<UiCall> onGrab;
  std::vector<UiCall> onRelease;
  bool isOneLookedInRaise = true;

 private:
  Ref<ControllerPaint> controllerPaint_;
  StatePaintingStage statePaintingStage_ = StatePaintingStage::None;
};

/// Marks the spray cans' rack: a can carried into its trigger volume is let go there.
class SprayGroup : public Component {};

}  // namespace rg
