#pragma once
#include <cstdint>
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "movable/MovedObject.h"
#include "packing/StatePaintingStage.h"
#include "platform/widgets/UiCall.h"

namespace rg {

class GripPoint;
class Target;

/// The tape roll: it waits 5 units above its place and glides down when painting begins.
/// Carried into the taping start volume over a box painted enough, the release tap does not
/// let it go but tapes the box: the box stops turning, the target is locked, brought to the
/// start of the seam while the gripper turns to the taping attitude, then drawn along the
/// seam to its end in 0.9 s. When the draw ends the level-data calls `onScotchingEnd` run (a
/// level reports the painting stage done there). Any other tap while the roll is held puts
/// it back: it glides to its place, still in play.
class ScotchObject : public MovedObject, public IChangeStateLevelListener {
 public:
  /// Progress of the taping.
  enum class ScotchingState : std::int32_t {
    None = 0,            // not started
    ReadyScotching = 1,  // at the start of the seam, ready to draw
    Scotching = 2,       // drawing started
  };
  static constexpr float kHiddenHeight = 5.0f;
  /// The approach to the seam's start and the gripper's turn.
  static constexpr float kApproachSeconds = 0.5f;
  /// The draw along the seam.
  static constexpr float kDrawSeconds = 0.9f;

  /// The glide into place, and the draw once the approach is done.
  void Update() override;

  /// Back above its place at once, keeping its scale.
  void Spawn() override;
  /// The base start step, then hidden above its place.
  void OnStart() override;
  void TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) override;
  /// In the start volume: arms the tap, which tapes a painted box (never letting go of the
  /// roll) and puts the roll back otherwise.
  void TryStartRelease(IGripper& gripPoint, IGripTarget* target, GripPointState currentState,
                       const StateCallback& tryStartReleaseSuccess) override;
  /// Carried: the base step, and the tap that puts the roll back.
  void Raise(IGripper& gripPoint, IGripTarget* target) override;
  /// Glides back to its place in 0.5 s and stays in play.
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  /// Also learns whether the box is painted enough to tape: nothing paints while the roll is held.
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  /// `PaintingBox` brings the roll into play gliding down; any other stage sends it up.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// Locks the target and brings it to the seam's start while the gripper turns (only once).
  void StartScotching();
  /// Whether the box was painted enough to be taped when the roll was grabbed.
  bool CanTape() const { return boxPainted_; }
  ScotchingState scotchingState() const { return scotchingState_; }
  /// The target point held since the grab (none before).
  Target* GetTarget() const { return target_.get(); }

  std::vector<UiCall> onGrab;
  Ref<SceneNode> pointTargetInStart;
  Ref<SceneNode> rotationTargetInStart;
  Ref<SceneNode> pointTargetScotching;
  /// Run when the draw along the seam ends.
  std::vector<UiCall> onScotchingEnd;

 private:
  Ref<Target> target_;
  Ref<GripPoint> gripPoint_;
  StatePaintingStage statePaintingStage_ = StatePaintingStage::None;
  ScotchingState scotchingState_ = ScotchingState::None;
  bool boxPainted_ = true;

  /// A tap while the roll is held by `gripPoint`: tapes at the start volume when it may,
  /// else puts the roll back; nothing once the taping has begun.
  void OnTap(GripPoint& gripPoint);
  void ArmTap(GripPoint& gripPoint);
};

/// Marks the taping start volume near the box's seam.
class PointStartScotch : public Component {};

/// Level data only: the direction of the seam.
class Scotching : public Component {
 public:
  Ref<SceneNode> pointForwardScotch;
};

}  // namespace rg
