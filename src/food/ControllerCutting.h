#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "food/CuttingMarkers.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class GripPoint;
class MeshRenderer;
class Target;
class Template;

/// The knife's work on a pre-cut copy of a food: the pieces, the cut positions between them,
/// the direction of the strokes (away from the camera), and each stroke's down- and up-swing,
/// which frees the piece just cut off.
class ControllerCutting : public Component {
 public:
  /// Where the knife is.
  enum class State : std::int32_t { Up = 0, Down = 1 };
  /// The order of the strokes along the pieces.
  enum class StateMove : std::int32_t { FirstToLast = 0, LastToFirst = 1 };

  /// Seconds of a down-swing (and of an up-swing).
  static constexpr float kSwing = 0.15f;
  /// Seconds into the down-swing at which the blade meets the food.
  static constexpr float kHit = 0.07f;

  /// Collects the markers and pieces, works out the cut positions and the stroke direction.
  void Awake() override;

  /// The knife's aiming point for the next cut.
  Vec3 GetTopPointPosition() const;
  /// Where the arm's target stands for the next cut.
  Vec3 GetNearPositionTarget() const;
  /// One down-swing: `onDown` when the blade meets the food, then `complete`; steps to the
  /// next cut. Nothing happens unless the knife is up.
  void KnifeDown(GripPoint& gripPoint, std::function<void()> onDown, std::function<void()> complete);
  /// One up-swing toward the next cut, the target stepping along; `complete` when done.
  /// Nothing happens unless the knife is down.
  void KnifeUp(GripPoint& gripPoint, Target* target, std::function<void()> complete);

  State GetState() const { return currentState_; }
  StateMove GetStateMove() const { return stateMove_; }
  int CurrentSlice() const { return currentSlice_; }
  int NumSlice() const { return numSlice_; }
  /// The strokes made so far, of `NumSlice()`.
  int CutsDone() const { return stateMove_ == StateMove::FirstToLast ? currentSlice_ : numSlice_ - 1 - currentSlice_; }
  /// The pieces, in hierarchy order.
  const std::vector<Ref<MeshRenderer>>& MeshSlices() const { return meshSlices_; }
  /// The pieces below `root`, in hierarchy order: on each branch of active nodes, the first
  /// node that renders a mesh (what renders below it belongs to that piece). Each must carry
  /// its own rigid body and collider; the level check refuses a copy whose pieces do not.
  static std::vector<MeshRenderer*> CollectPieces(const SceneNode& root);

  std::shared_ptr<Template> effect;
  std::vector<Ref<PointStartCutting>> positionStartCutting;
  Ref<PointTopPositionCutting> pointTopPositionCutting;
  Ref<SceneNode> pointForward;
  Ref<SceneNode> pointForward1;
  Action<> onCuttingCompleteListener;

 private:
  /// The start point nearest the hand controller's node; the first on equal distances.
  PointStartCutting* NearStartPoint() const;
  Vec3 TopMarkerPosition() const;
  /// Lets piece `index` drop: collider on, body dynamic and free, its push and its puff.
  void FreePiece(int index);
  /// Every piece gets its collider and a dynamic body, keeping the level's constraints.
  void PreparePieces();
  void PlayEffect(Vec3 at);

  std::int32_t numSlice_ = 0;
  std::int32_t currentSlice_ = 0;
  std::int32_t indexCoefficient_ = 1;
  bool wasFirstHit_ = false;
  StateMove stateMove_ = StateMove::FirstToLast;
  std::vector<Vec3> positionSlices_;
  std::vector<Ref<MeshRenderer>> meshSlices_;
  State currentState_ = State::Up;
};

}  // namespace rg
