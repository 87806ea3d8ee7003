#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// Bends the chain of bones above its node (FABRIK) so that the last bone reaches `Target`,
/// after all per-frame updates, and pushes the bones sideways like a rope: a sag when the
/// target comes closer to the chain's anchor than at rest, a bow the other way while the
/// bag is carried away from it.
class ChainFollower : public Component {
 public:
  enum class State : std::int32_t { Rest = 0, Move = 1, Back = 2 };

  /// The set-up: the bones, their lengths and start directions, and the rest distance.
  void Awake() override;
  void LateUpdate() override;

  /// The fraction of the rest distance up to which a chain in `state` sags rather than bows.
  static float GetPercentLimitByState(State state);
  /// The sideways push of a bone whose upward side axis is `up` at distance fraction `p`.
  static Vec3 SideOffset(State state, float p, Vec3 up);

  /// Whether the set-up found a chain.
  bool IsChainValid() const { return valid_; }

  int ChainLength = 2;
  Ref<SceneNode> Target;
  Ref<SceneNode> Pole;
  Ref<SceneNode> ParentTarget;
  Ref<SceneNode> positionTarget;
  int Iterations = 10;
  float Delta = 0.001f;
  float SnapBackStrength = 1.0f;
  float maxDistance = 0;
  float currentDistance = 0;
  float percent = 1;
  State state = State::Rest;

 protected:
  std::vector<float> BonesLength;
  float CompleteLength = 0;
  std::vector<Vec3> Positions;
  std::vector<Vec3> StartDirectionSucc;
  std::vector<Quat> StartRotationBone;
  Quat StartRotationTarget;
  Ref<SceneNode> Root;

 private:
  void Init();
  void CreateTarget();
  Routine AttachCreatedTarget();
  void Solve();
  void BendTowardPole();
  void WriteBack();
  float DistanceToFirstBone() const;

  Vec3 GetPositionRootSpace(const SceneNode& node) const;
  Quat GetRotationRootSpace(const SceneNode& node) const;
  /// Writes a root-space position with the sideways push; returns the push applied.
  Vec3 SetPositionRootSpace(SceneNode& node, Vec3 position);
  void SetRotationRootSpace(SceneNode& node, Quat rotation);

  std::vector<Ref<SceneNode>> bones_;
  std::vector<Vec3> appliedOffset_;  // the push written last frame, taken off before solving
  bool valid_ = false;
};

}  // namespace rg
