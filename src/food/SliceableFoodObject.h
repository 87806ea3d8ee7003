#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "food/FoodObject.h"
#include "food/ISliceableObject.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class ControllerCutting;
class GripPoint;
class Knife;
class PreparedFoodObject;
class Target;
class Template;

/// A whole tomato, onion or salami. Let go on the board, it takes over the arm: the target
/// goes to a cutting start, the gripper aims and takes the knife, the whole mesh gives way to
/// a pre-cut copy, and every tap (on the swipe area or of interact) is one knife stroke. When
/// the last cut is made it gives the arm back and reports its slicing stage with the slices.
class SliceableFoodObject : public FoodObject, public ISliceableObject {
 public:
  /// Slicing progress.
  enum class State : std::int32_t { Raise = 0, LookAtObject = 1, Slicing = 2, WaitSlicingFinish = 3 };

  /// Moves the arm into cutting position, then arms the taps.
  void Update() override;
  /// Lets go on the board, holding the gripper's release back until the slicing ends.
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  /// The cutting is done: the copy stays, the whole food goes, the arm is given back.
  void Slice() override;
  /// A tap while the strokes are armed: one knife stroke unless one is under way.
  void Touch();

  State GetState() const { return currentState_; }
  SceneNode* SlicedObject() const { return slicedObject.get(); }
  ControllerCutting* Cutting() const { return controllerCutting_.get(); }

  std::shared_ptr<Template> slicedObjectPrefab;

 private:
  void Approach();
  /// Reports the placing, then makes the pre-cut copy.
  void MakeSlicedObject();
  void ArmTaps();
  void OnCuttingComplete();
  void GiveArmBack();

  Ref<SceneNode> slicedObject;
  Ref<SceneNode> originalObject;
  Ref<ControllerCutting> controllerCutting_;
  State currentState_ = State::Raise;
  Callback onReleaseListener_;
  Ref<PointRelease> board_;
  Ref<GripPoint> gripPoint_;
  Ref<Target> target_;
  std::vector<Ref<PreparedFoodObject>> slices_;
  Ref<Knife> knife_;
  bool isOneInstantiateSlicedObject = true;
  bool isOneSliceComplete = true;
  float approachSeconds_ = 0;
  ActionToken touchToken_ = 0;
  bool touchSubscribed_ = false;
  ActionToken interactToken_ = 0;
  bool interactSubscribed_ = false;
};

}  // namespace rg
