#pragma once
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

namespace rg {

class ControllerPackObjects;
class MovedObject;
class IPackedCountListener;

/// The trigger volume inside the box: counts the movable objects and soft balls in it,
/// shows how many of the items lie let go in it, and completes the filling once every item has been let go in
/// it with at least one soft ball for every two items, still so one second later. An item
/// still held over the box, or the soft-ball bag, is inside but not packed.
class BoxContainer : public Component {
 public:
  /// Wires the count of packed items to the task label, becomes the level's container and works out how
  /// many items must go in.
  void Start() override;
  /// Runs the completion check when an item inside has been let go: that makes no entry.
  void Update() override;
  /// While the box is filled, an item let go that comes to rest outside the volume (on top
  /// of the others, say) goes back to its start, to be taken again.
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Starts the count afresh, re-arms the one report and sends the count (none packed yet).
  void Reload();
  /// The items to be packed: every movable object below the registry but the soft-ball bag.
  int GetTargetNumPackObjects() const;

  /// The container of the running level, or null.
  static BoxContainer* Instance() { return SceneSingleton<BoxContainer>::Current(); }

  int NumberSoftBalls() const { return numberSoftBalls; }
  int PlacedCount() const { return static_cast<int>(placed.size()); }
  /// The items let go inside: those that count toward the target.
  int PackedCount() const;
  int TargetNumPackObjects() const { return targetNumPackObjects; }

  Ref<IPackedCountListener> textTask;

 private:
  friend void RegisterPackingTypes();
  bool IsTargetAchieved() const;
  bool IsPlaced(const MovedObject& object) const;
  void CheckCompletion();
  void SendCount();
  void SendSoftBalls();
  /// One soft ball for every two items to be packed (the completion's rule at the target).
  int SoftBallsNeeded() const;
  Routine ConfirmAfterWait();

  int numberSoftBalls = 0;
  std::vector<Ref<MovedObject>> placed;
  int targetNumPackObjects = 0;
  Ref<ControllerPackObjects> controllerPackObjects_;
  bool isOneTrigger = true;
  int packedSeen_ = 0;
  // Seconds each item of the registry has rested let go outside the volume.
  std::vector<float> restingOutside_;
  // The count of packed items and the target, to the task label.
  Action<int, int> _Input;
  // The soft balls in the box and those wanted, to the task label.
  Action<int, int> _softBalls;
};

}  // namespace rg
