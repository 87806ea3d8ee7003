#pragma once
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "movable/IMovedObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class BoxWing;
class IBoxProgressListener;
class ControllerBoxBone;
class ControllerSwipe;
class RigidBody;
class TransformStart;
class WingPathFollower;

/// The box of a packing level: opens its four wings in two waves for filling and again for
/// closing, closes them for painting, and spins under swipe drags while it is painted.
/// Wing i is `Even` for even i and `Uneven` for odd i.
class Box : public Component, public IChangeStateLevelListener {
 public:
  using Stage = ControllerScene::Stage;

  /// Registers for stages, gathers its wings, their followers and bone controllers, and
  /// listens to the swipe area's drags.
  void Awake() override;
  void Update() override;
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// The swipe handler: a horizontal drag of `delta` pixels spins the box while it is painted.
  void RotateBox(Vec2 delta);
  /// Moves the box to its taping place, turned side on; stops the spin.
  void MoveToScotchPoint();
  /// Moves the box back to its start place; the spin works again.
  void MoveToStart();
  /// Stops the spin and takes no more swipes (while the box is taped).
  void HoldStill();

  /// The wings below the box, in hierarchy order.
  const std::vector<Ref<BoxWing>>& BoxWings() const { return boxWings_; }
  const std::vector<Ref<WingPathFollower>>& PathFollowers() const { return pathFollowers_; }
  Stage GetStage() const { return stage_; }
  /// Tells the scene's box progress listener how many of the wings are shut.
  void ReportClosedWings();

  Ref<SceneNode> pointStartWing;
  int closedWing = 0;

 private:
  friend void RegisterPackingTypes();
  Routine StartOpen();
  Routine StartClose();
  void Open(NumberParity parity);
  void Close(NumberParity parity);
  /// Glides back to the start pose in 0.5 s.
  void Spawn();
  Vec3 StartPointWing() const;

  float speedRotation = 1.0f;
  Ref<SceneNode> pointScotch;
  Ref<SceneNode> pointRotation;
  Ref<ControllerSwipe> controllerSwipe;
  Ref<RigidBody> rigidbodyRotation_;
  std::vector<Ref<WingPathFollower>> pathFollowers_;
  std::vector<Ref<BoxWing>> boxWings_;
  std::vector<Ref<ControllerBoxBone>> controllerBoxBones_;
  Ref<TransformStart> transformStart_;
  Ref<IBoxProgressListener> progressListener_;
  Stage stage_ = Stage::None;
  bool isRotate = true;
};

}  // namespace rg
