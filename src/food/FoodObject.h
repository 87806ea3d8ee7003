#pragma once
#include <functional>
#include <vector>

#include "movable/MovedObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace rg {

class IFoodProgressListener;
class MeshRenderer;

/// The common base of the food items: a movable object that the gripper holds at a fixed
/// food-specific angle, lets go at once onto a release point, and that reports its own stage
/// done through the action its registry installs.
class FoodObject : public MovedObject {
 public:
  /// The stage report: (stage completed, the food, the new foods it produced, if any).
  using StageCompleteAction =
      std::function<void(Stage stageCompleted, FoodObject& food, const std::vector<Ref<FoodObject>>& newFoods)>;

  /// Finds the mesh renderer and works out the holding angle.
  void OnAwake() override;
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  void TryStartRelease(IGripper& gripPoint, IGripTarget* target, GripPointState currentState,
                       const StateCallback& tryStartReleaseSuccess) override;
  void Raise(IGripper& gripPoint, IGripTarget* target) override;
  /// The base grab, with the food hung so that it keeps its own world rotation once the
  /// gripper has turned to the holding angle: it is carried and let go as it lay.
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;

  /// The registry's registration: the stage this food serves and where it reports.
  void SetTaskAndActionNextStage(Stage task, StageCompleteAction nextStage);
  /// The installed report; empty for a food that no registry knows.
  const StageCompleteAction& StageComplete() const { return stageComplete_; }
  /// The first mesh renderer on this node or below, found at creation.
  MeshRenderer* meshRenderer() const { return meshRenderer_.get(); }

  /// Euler angles (degrees) of the world rotation in which the gripper holds this food.
  Vec3 rotationEuler;

 protected:
  /// Invokes the report, if one is installed.
  void ReportStageComplete(Stage stage, const std::vector<Ref<FoodObject>>& newFoods = {});
  /// Tells the scene's food progress listener, if there is one, that `done` of `total` steps
  /// of this food's stage are done.
  void ReportProgress(int done, int total);
  /// The holding rotation.
  Quat HoldingRotation() const { return Quat::Euler(rotationEuler); }
  /// This frame's share of the way for smoothing at `ratePerSecond` (written as that rate
  /// times the frame time): the same pace per second at any frame rate, exactly that product
  /// at 60 fps.
  static float SmoothingShare(float ratePerSecond);
  /// The collider whose trigger flag the release turns off: the first mesh collider on this
  /// node or below, else the food's own collider.
  Collider* ReleaseCollider() const;

  Ref<MeshRenderer> meshRenderer_;

 private:
  friend void RegisterFoodTypes();

  bool isRandomRotate = false;
  StageCompleteAction stageComplete_;
  Ref<IFoodProgressListener> progressListener_;
  bool isOneLookedInRaise_ = true;
};

}  // namespace rg
