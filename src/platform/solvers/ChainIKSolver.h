#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneSystem.h"
#include "platform/solvers/ChainClearance.h"

namespace rg {

/// Poses a chain of nodes so that its tip reaches a target (FABRIK). The chain runs from
/// `root` down the hierarchy to `tip`, each joint the parent of the next. It solves once
/// per frame after every `LateUpdate`, and only in frames in which `IsMove` is set. It turns
/// the joints only: bone lengths stay, and each joint's rotation is its rest rotation (the
/// pose at the first solve, relative to the root's parent) turned by the shortest arc onto
/// the solved bone, so the pose never drifts.
class ChainIKSolver : public Component {
 public:
  Ref<SceneNode> root;
  Ref<SceneNode> tip;  // this component's node when empty
  Ref<SceneNode> target;
  Ref<SceneNode> pole;  // optional: the chain bends toward it
  /// More passes than this per frame would stall the frame without posing the arm better.
  static constexpr int kMaxIterations = 1000;

  int iterations = 10;
  float tolerance = 0.001f;     // world units between tip and target that count as reached
  bool keepTipRotation = true;  // the tip keeps its world rotation (the gripper aims itself)
  Ref<SceneNode> floor;  // optional: the chain stays above the plane through it, facing its up
  Ref<SceneNode> stand;  // optional: an upright cone frustum from it, along its up axis
  float standBottomRadius = 0;
  float standTopRadius = 0;
  float standHeight = 0;
  float linkRadius = 0;
  float tipRadius = 0;
  /// Re-pose the chain this frame; read at the start of the frame's solve.
  bool IsMove = false;

  /// The frame's solve: when the flag is set and the chain has at least one bone.
  void SolveIfMoving();
  /// One solve toward the target, whatever the flag.
  void Solve();
  /// Bones of the chain (joints minus one); 0 when the chain is not valid.
  int BoneCount();
  /// The node the chain ends at: `tip`, else this component's node.
  SceneNode& TipNode() { return tip ? *tip : Node(); }
  /// In this frame's solve the tip keeps its local rotation (it turns with the last bone)
  /// even with `keepTipRotation`: for a tip that is easing itself straight on the arm.
  void TipFollowsArmThisFrame();
  /// `push` turned, at its own length, so as not to carry a goal at `goal` into the stand
  /// (the space its tip keeps clear of): a goal slides around the stand instead of into it.
  Vec3 PushKeptClearOfStand(Vec3 goal, Vec3 push) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Bind();
  void BendStraightJointsToward(Vec3 polePos);
  ChainClearance Clearance() const;
  /// Moves the joints after the root, and the links, out of `clearance`; then lays the
  /// bones out again from the root with their lengths. False when all was clear.
  bool KeepClear(const ChainClearance& clearance);
  /// Each joint after the root moved onto its bone's line from the joint before, at the
  /// bone's length.
  void LayOutFromRoot();

  std::vector<Ref<SceneNode>> joints_;  // root first
  std::vector<Quat> restRotation_;      // in the root's parent space
  std::vector<Vec3> restDirection_;     // bone i: joint i to joint i+1, in the root's parent space
  std::vector<Vec3> positions_;         // scratch
  std::vector<float> lengths_;          // scratch
  Ref<SceneNode> boundRoot_, boundTip_;
  bool reported_ = false;
  std::int64_t tipFollowsArmFrame_ = -1;
};

/// Runs the chain solvers of a scene after all late updates, in the order they were enabled.
class SolverSystem : public SceneSystem {
 public:
  explicit SolverSystem(Scene&) {}
  void Add(ChainIKSolver& solver);
  void Remove(const ChainIKSolver& solver);
  void AfterLateUpdate(Scene& scene) override;

 private:
  std::vector<Ref<ChainIKSolver>> solvers_;
  bool solving_ = false;  // removals only clear their entry while the list is walked
};

}  // namespace rg
