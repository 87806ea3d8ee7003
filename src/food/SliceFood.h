#pragma once
#include <cstdint>

#include "food/PreparedFoodObject.h"
#include "movable/PointRelease.h"

namespace rg {

/// A slice cut on the board. The gripper takes it at a point `distance` from its centre along
/// one of its axes (the higher of the two ends), turning toward its centre; nothing is
/// snapped into place on the way. A free slice that comes to rest below its board (on the
/// table beside it, out of the gripper's reach in a level whose arm works at the board's
/// height) goes back onto the board.
class SliceFood : public PreparedFoodObject {
 public:
  /// The slice's own axis along which the grab point lies.
  enum class Side : std::int32_t { Right = 0, Up = 1, Forward = 2 };

  /// The prepared-food step, then the mesh's node onto "PackObject".
  void OnAwake() override;
  void ReadyToGrab(IGripper& gripPoint, const Callback& completeListener) override;
  void TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) override;
  /// The prepared-food grab; the body turns kinematic.
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;
  /// The returns of a movable object, and back onto the board from below it.
  void FixedUpdate() override;
  /// Back at its start, and dropped onto its board from there.
  void Spawn() override;
  /// The board the slice was cut on, where it is kept from now on.
  void KeepOn(PointRelease* board) { board_ = board; }

  /// Where the target stands to grab: the higher of centre ± axis × `distance`.
  Vec3 GetPointGrab() const;
  /// What the gripper turns toward: the slice's centre.
  Vec3 GetPointRotation() const { return Node().Position(); }

  float distance = 0.1f;
  Side side = Side::Right;

 private:
  /// How far below the bottom of its board's release box (the board's top) a slice has left
  /// the board.
  static constexpr float kBoardMargin = 0.03f;

  Vec3 Axis() const;
  /// The slice's position in its board's release box, from the middle of the box's bottom:
  /// negative y is below the board's top. Zero without a board box.
  Vec3 BoardLocal() const;

  Ref<PointRelease> board_;
  float belowBoardSeconds_ = 0;
};

}  // namespace rg
