#pragma once
#include <cstdint>

#include "food/PreparedFoodObject.h"

namespace rg {

/// A slice cut on the board. The gripper takes it at a point `distance` from its centre along
/// one of its axes (the higher of the two ends), turning toward its centre; nothing is
/// snapped into place on the way.
class SliceFood : public PreparedFoodObject {
 public:
  /// The slice's own axis along which the grab point lies.
  enum class Side : std::int32_t { Right = 0, Up = 1, Forward = 2 };

  /// The prepared-food step, then the mesh's node onto "PackObject".
  void OnAwake() override;
  void ReadyToGrab(GripPoint& gripPoint, const Callback& completeListener) override;
  void TryStartGrab(GripPoint& gripPoint, Target* target, const Callback& tryStartGrabCompleteListener) override;
  /// The prepared-food grab; the body turns kinematic.
  void OnGrab(SceneNode& parentTransform, Target* target, Vec3 positionStartGrab) override;

  /// Where the target stands to grab: the higher of centre ± axis × `distance`.
  Vec3 GetPointGrab() const;
  /// What the gripper turns toward: the slice's centre.
  Vec3 GetPointRotation() const { return Node().Position(); }

  float distance = 0.1f;
  Side side = Side::Right;

 private:
  Vec3 Axis() const;
};

}  // namespace rg
