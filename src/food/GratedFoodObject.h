#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "food/FoodObject.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class GripPoint;
class Target;
class ControllerPanelsMoving;
class Dish;
class MeshRenderer;
class PointReleaseCheese;
class Template;

/// A block of cheese made of slices. Carried into the dish, it takes over the arm: the grater
/// over the dish grows, the target goes to the cheese release point, and every tap (on the
/// swipe area or the interact button) is one stroke that rubs off the last slice, drops
/// shreds onto the dish and moves the grater on along its path. The tap after the last stroke finishes the grating;
/// once the stick is let go the block is released, shrinks away with the grater and reports.
class GratedFoodObject : public FoodObject {
 public:
  /// Grating progress.
  enum class State : std::int32_t { None = 0, StartGrate = 1, Grate = 2, WaitGrateFinish = 3 };

  /// The up and down strokes of the block over the grater; made once the arm is there.
  class GraterController {
   public:
    /// Stroke position: `Down` is ready for an up-stroke.
    enum class State : std::int32_t { Up = 0, Down = 1 };
    /// Shreds made at every down-stroke.
    static constexpr int kShredsPerStroke = 20;
    /// Half the side of the cube around the grater in which shreds appear.
    static constexpr float kShredSpread = 0.05f;
    /// Seconds of one up or down move.
    static constexpr float kStrokeSeconds = 0.2f;

    GraterController(GratedFoodObject& owner, Dish* dish, std::vector<std::shared_ptr<Template>> spawnObjects,
                     SceneNode* grater, const std::vector<Ref<MeshRenderer>>& slices,
                     std::function<void()> grateComplete);

    /// From `Down`: lifts the target over `positionTrigger` and calls `complete` when up.
    void ObjectUp(Target& target, Vec3 positionTrigger, std::function<void()> complete);
    /// From `Up`: with two or more slices left, one stroke down shifted by the slices'
    /// spacing, the shreds and the last slice's removal, then `complete`; with fewer, the
    /// grating is complete and nothing else happens.
    void ObjectDown(Target& target, Vec3 positionTrigger, std::function<void()> complete);

    /// A shred template drawn uniformly from the block's; null when it has none.
    std::shared_ptr<Template> SpawnObject() const;
    State GetState() const { return currentState_; }
    /// The slices not rubbed off yet, in hierarchy order.
    const std::vector<Ref<MeshRenderer>>& Slices() const { return slices_; }
    float OffsetX() const { return offsetX_; }

   private:
    void SpawnShreds();
    void RemoveLastSlice();

    State currentState_ = State::Down;
    Ref<GratedFoodObject> gratedFoodObject_;
    std::vector<std::shared_ptr<Template>> spawnObjects_;
    Ref<SceneNode> grater_;
    float offsetY_ = 0.2f;
    std::vector<Ref<MeshRenderer>> slices_;
    std::vector<float> distances_;
    float offsetX_ = 0;
    std::function<void()> grateComplete_;
    Ref<Dish> dish_;
  };

  /// Seconds the grater takes to grow and the target to reach the release point, and the
  /// block and grater to shrink away at the end.
  static constexpr float kGrowSeconds = 0.5f;

  /// The food step, then the slices and the panels; the block is held upright, turned 90°.
  void OnAwake() override;
  /// Arms the taps once the controller is made; releases the block once the grating is
  /// complete and the stick is let go.
  void Update() override;
  /// Lifts the table panel to its raised place and carries the block at least that high.
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  /// The food's turn to the holding angle until grating starts, then an easing toward it.
  void Raise(IGripper& gripPoint, IGripTarget* target) override;
  /// The end of grating: the block reports, shrinks away with the grater and is let go.
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;

  /// The gripper holding this block entered `dish` through the collider on
  /// `transformTrigger`: the block takes over the arm. Nothing once grating has begun.
  void StartGrate(GripPoint& gripPoint, Target* target, Dish& dish, SceneNode& transformTrigger);
  /// A tap: one stroke, unless a stroke is under way or the grating is over.
  void Touch();
  /// Whether a tap now would make a stroke: over the grater, no stroke under way, slices left.
  bool TakesStroke() const;

  State GetState() const { return currentState_; }
  const GraterController* Controller() const { return gratedController_.get(); }
  /// Every mesh renderer at or below the block at creation: its slices.
  const std::vector<Ref<MeshRenderer>>& Slices() const { return slices_; }
  SceneNode* Grater() const { return grater_.get(); }
  PointReleaseCheese* ReleasePoint() const { return pointReleaseCheese_.get(); }
  bool IsGrateComplete() const { return isGrateComplete_; }

  std::vector<std::shared_ptr<Template>> gratedCheese;
  /// No stroke is under way.
  bool isOneGrateComplete = true;

 private:
  void ArmTaps();
  void DisarmTaps();
  void FinishGrate();
  /// The stroke's down half, after its up half.
  void StrokeDown(Vec3 positionTrigger);
  /// After the down half: the release point moves on to the next point of its path.
  void MoveToNextPoint();
  /// Tells the food progress listener how many of the block's strokes are done.
  void ReportStrokes();

  Ref<ControllerPanelsMoving> controllerPanelsMoving_;
  Ref<Target> target_;
  State currentState_ = State::None;
  std::unique_ptr<GraterController> gratedController_;
  Vec3 transformTriggerPosition_;
  std::vector<Ref<MeshRenderer>> slices_;
  bool isGrateComplete_ = false;
  int strokesDone_ = 0;
  Ref<GripPoint> gripPoint_;
  Ref<SceneNode> grater_;
  Ref<Dish> dish_;
  Ref<PointReleaseCheese> pointReleaseCheese_;
  ActionToken touchToken_ = 0;
  ActionToken interactToken_ = 0;
  bool tapsSubscribed_ = false;
  // Set once the grating has ended: the block is on its way out and starts nothing again.
  bool isGrateOver_ = false;
  bool isReleased_ = false;
};

}  // namespace rg
