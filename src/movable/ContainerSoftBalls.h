#pragma once
#include <memory>
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "movable/MovedObject.h"
#include "platform/assets/Template.h"
#include "platform/core/Action.h"
#include "platform/scene/Routine.h"

namespace rg {

class ChainFollower;
class SoftBall;

/// The soft-ball bag hanging on its chain: grabbed and carried like any movable object, but
/// released over the box it pours its balls out in batches of three, swings back to where
/// it hangs and stays in play.
class ContainerSoftBalls : public MovedObject, public IChangeStateLevelListener {
 public:
  /// Replaces the movable-object creation step: registers for stages, records the rest
  /// pose and creates the balls, inactive.
  void Awake() override;
  /// Holds the bag upright and swings it back to rest after a pour.
  void Update() override;

  /// How many balls the bag holds.
  int GetNumberSoftBall() const { return countPull; }
  /// The balls, in creation order.
  const std::vector<Ref<SoftBall>>& SoftBalls() const { return softBalls_; }
  bool IsGoToStart() const { return isGoToStart; }

  void OnStart() override;
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  void Raise(IGripper& gripPoint, IGripTarget* target) override;
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  /// Every ball vanishes when painting starts.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// Told false when the bag is grabbed and true when it hangs at rest again.
  Action<bool> onRestPositionListener;

 private:
  friend void RegisterMovableTypes();
  Routine Pour(Callback onReleaseListener);
  void CreateBalls();

  std::shared_ptr<Template> softBall;
  int countPull = 10;
  Ref<SceneNode> container;
  Ref<ChainFollower> chainFollower_;
  std::vector<Ref<SoftBall>> softBalls_;
  Vec3 startEndBonePosition_;
  Ref<SceneNode> parent_;
  bool isGoToStart = false;
  bool isOnRelease = true;
};

}  // namespace rg
