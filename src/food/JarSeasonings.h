#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "food/FoodObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Tweens.h"

namespace rg {

class GripPoint;
class Target;
class ControllerPanelsMoving;
class Dish;
class JarPlace;
class Template;

/// The seasoning jar. Carried upside down; over the dish it locks the target at the pour
/// point, and pushing the stick up and down shakes seeds out of its mouth. Enough shakes and
/// a let-go stick complete its stage; let go at its place, it glides back to its start.
class JarSeasonings : public FoodObject {
 public:
  enum class State : std::int32_t { None = 0, Shake = 1 };

  /// Counts the shakes of one pouring and spawns the seeds of each downward shake.
  class JarShakeController {
   public:
    enum class State : std::int32_t { Up = 0, Down = 1 };

    JarShakeController(JarSeasonings& jar, float targetCount, std::shared_ptr<Template> spawnObject,
                       Ref<SceneNode> pointSpawn, std::function<void()> shakeComplete);

    /// The upper half of a shake: the target goes above the pour point.
    void JarUp(Target* target, Vec3 positionTrigger);
    /// The lower half: a vibration, the target below the pour point, one more shake, and a
    /// handful of seeds a moment later.
    void JarDown(Target* target, Vec3 positionTrigger);

    State GetState() const { return currentState_; }
    float Count() const { return curentCount_; }

   private:
    /// Moves the target to `positionTrigger` raised by `dy`, shifted by a random sideways offset.
    void MoveTarget(Target* target, Vec3 positionTrigger, float dy);
    /// A random offset in x and z within the largest sideways offsets.
    Vec3 RandomOffset() const;

    Ref<JarSeasonings> jarSeasonings_;
    State currentState_ = State::Down;
    std::function<void()> shakeComplete_;
    float offsetY_ = 0.1f;
    float offsetX_ = 0.05f;
    float offsetZ_ = 0.05f;
    float targetCount_;
    float curentCount_ = 0;
    std::shared_ptr<Template> spawnObject_;
    Ref<SceneNode> pointSpawn_;
    Vec2 numSpawnObjectPerShake_{4, 7};
  };

  /// Downward shakes a pouring needs.
  static constexpr float kShakesToPour = 9;
  /// How far the stick has to be pushed up or down to count as half a shake.
  static constexpr float kShakeStick = 0.2f;

  /// The food step; finds the place and the panels; the holding angle is upside down.
  void OnAwake() override;
  /// Reads the stick while pouring; completes the stage once the shakes are done and the
  /// stick is let go.
  void Update() override;
  /// The movable grab, with the jar hung so that at the holding angle it tips its mouth over
  /// the pour point's pile, and the table panel lifted to its lifting point.
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  /// Held as a food while not pouring; while pouring the gripper eases to the holding angle.
  void Raise(IGripper& gripPoint, IGripTarget* target) override;
  /// Only with the stick let go: back to the place, the table panel back to its start, and
  /// the gripper lets go.
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;

  /// The gripper entered the dish's volume on `transformTrigger`: locks the target, sends it
  /// to the pour point on that node (or among its active children) and starts counting
  /// shakes. A node without a pour point starts nothing.
  void StartPour(GripPoint& gripPoint, Target* target, Dish* dish, SceneNode& transformTrigger);

  State GetState() const { return currentState_; }
  const JarShakeController* ShakeController() const { return jarShakeController_.get(); }
  bool IsShakeComplete() const { return isShakeComplete_; }
  JarPlace* Place() const { return jarPlace_.get(); }

  std::shared_ptr<Template> seedPrefab;
  Ref<SceneNode> pointSpawnSeed;
  /// The largest sideways offset, in x and in z, of a seed from the mouth where it is made:
  /// how widely a shake scatters the seeds over the dish.
  float seedSpread = 0.25f;

 private:
  void CompletePouring();

  Ref<ControllerPanelsMoving> controllerPanelsMoving_;
  Ref<JarPlace> jarPlace_;
  std::unique_ptr<JarShakeController> jarShakeController_;
  Sequence grabSequence_;
  Vec3 transformTriggerPosition_;
  Ref<Target> target_;
  State currentState_ = State::None;
  bool isShakeComplete_ = false;
};

}  // namespace rg
