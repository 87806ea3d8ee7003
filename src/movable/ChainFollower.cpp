/*
 * Bends a chain of nodes, made of this node and its ancestors, so that its tip reaches Target.
 * Init records the rest pose and bone lengths; each LateUpdate then measures the stretch, solves
 * the joints in Root's space, turns them toward Pole and writes them back. WriteBack remembers the
 * offset it added to each bone, and the next Solve takes it off again. The solver runs only after
 * Init has succeeded.
 */
#include "movable/ChainFollower.h"

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
constexpr float kMoveLimit = 0.95f;
constexpr float kMoveSagBelow = 0.93f;
constexpr float kRestLimit = 1.0f;
}  // namespace

float ChainFollower::GetPercentLimitByState(State s) { return s == State::Move ? kMoveLimit : kRestLimit; }

// Move has a dead band between 0.93 and 0.95: p = 1.0 shifts 0.05 down, p = 0.83 shifts 0.1 up.
// Other states lift by what is missing from 1, so 0.8 gives 0.2.
Vec3 ChainFollower::SideOffset(State s, float p, Vec3 up) {
  if (s != State::Move) return p <= kRestLimit ? up * (kRestLimit - p) : Vec3::Zero();
  if (p >= kMoveLimit) return -up * (p - kMoveLimit);
  if (p <= kMoveSagBelow) return up * (kMoveSagBelow - p);
  return Vec3::Zero();
}

void ChainFollower::Awake() { Init(); }

// Only rotation and position are undone, not scale, so distances in this space equal world
// distances.
Vec3 ChainFollower::GetPositionRootSpace(const SceneNode& node) const {
  if (!Root) return node.Position();
  return Quat::Inverse(Root->Rotation()) * (node.Position() - Root->Position());
}

// With a Root this is the inverse of the node's rotation relative to it, which is why WriteBack
// inverts the stored values.
Quat ChainFollower::GetRotationRootSpace(const SceneNode& node) const {
  if (!Root) return node.Rotation();
  return Quat::Inverse(node.Rotation()) * Root->Rotation();
}

// The offset is in world space along the node's right axis, flipped if it points down, so the
// rotation must be set before the position.
Vec3 ChainFollower::SetPositionRootSpace(SceneNode& node, Vec3 position) {
  Vec3 up = node.Right();
  if (up.y < 0) up = -up;
  const Vec3 offset = SideOffset(state, percent, up);
  const Vec3 world = Root ? Root->Rotation() * position + Root->Position() : position;
  node.SetPosition(world + offset);
  return offset;
}

void ChainFollower::SetRotationRootSpace(SceneNode& node, Quat rotation) {
  node.SetRotation(Root ? Root->Rotation() * rotation : rotation);
}

float ChainFollower::DistanceToFirstBone() const {
  return Target && !bones_.empty() && bones_[0] ? Vec3::Distance(Target->Position(), bones_[0]->Position()) : 0.0f;
}

void ChainFollower::Init() {
  // Stays false if the climb below runs out of ancestors. BonesLength has its size by then, so
  // LateUpdate does not retry until ChainLength changes.
  valid_ = false;
  const std::size_t n = static_cast<std::size_t>(std::max(ChainLength, 0)) + 1;
  bones_.assign(n, Ref<SceneNode>());
  Positions.assign(n, Vec3::Zero());
  StartDirectionSucc.assign(n, Vec3::Zero());
  StartRotationBone.assign(n, Quat::Identity());
  appliedOffset_.assign(n, Vec3::Zero());
  BonesLength.assign(n - 1, 0.0f);
  CompleteLength = 0;

  SceneNode* current = &Node();
  // A ChainLength of 2 needs this node and two ancestors; Root becomes the node above them, or
  // null at the top.
  for (std::size_t i = 0; i < n; ++i) {
    if (!current) {
      Log::Error(
          Log::Cat("ChainFollower on '", Node().Path(), "': The chain value is longer than the ancestor chain!"));
      return;
    }
    current = current->Parent();
  }
  Root = current;
  if (!Target) CreateTarget();
  StartRotationTarget = GetRotationRootSpace(*Target);

  current = &Node();
  // Filled from the tip back to index 0, because each bone's direction needs its successor. The
  // tip points at the target and has no length.
  for (std::size_t k = 0; k < n; ++k, current = current->Parent()) {
    const std::size_t i = n - 1 - k;
    bones_[i] = current;
    StartRotationBone[i] = GetRotationRootSpace(*current);
    if (i == n - 1) {
      StartDirectionSucc[i] = GetPositionRootSpace(*Target) - GetPositionRootSpace(*current);
    } else {
      StartDirectionSucc[i] = GetPositionRootSpace(*bones_[i + 1]) - GetPositionRootSpace(*current);
      BonesLength[i] = StartDirectionSucc[i].Magnitude();
      CompleteLength += BonesLength[i];
    }
  }
  maxDistance = DistanceToFirstBone();
  valid_ = true;
}

void ChainFollower::CreateTarget() {
  Scene* scene = GetScene();
  SceneNode& target =
      scene ? scene->CreateNode(Node().Name() + " Target") : Node().CreateChild(Node().Name() + " Target");
  if (positionTarget) target.SetPosition(positionTarget->Position());
  SetPositionRootSpace(target, GetPositionRootSpace(Node()));
  Target = &target;
  StartRoutine(AttachCreatedTarget());
}

Routine ChainFollower::AttachCreatedTarget() {
  co_await NextFrame{};
  if (!Target) co_return;
  Target->SetParent(ParentTarget.get(), true);
  if (positionTarget) Target->SetPosition(positionTarget->Position());
  Target->SetLocalPosition(Vec3::Zero());
  // Attaching moved the target, so the distance that counts as 100 percent is measured again.
  maxDistance = DistanceToFirstBone();
}

void ChainFollower::LateUpdate() {
  currentDistance = DistanceToFirstBone();
  // A rest distance of 2 and a current one of 1.8 give 0.9; the fallback avoids dividing by zero.
  percent = maxDistance > 0 ? currentDistance / maxDistance : 1.0f;
  if (!Target) return;
  if (static_cast<int>(BonesLength.size()) != ChainLength) Init();
  if (!valid_) return;
  Solve();
  BendTowardPole();
  WriteBack();
}

void ChainFollower::Solve() {
  const std::size_t n = bones_.size();
  // Last frame's offset is taken off first, or it would add up frame after frame.
  for (std::size_t i = 0; i < n; ++i)
    if (bones_[i])
      Positions[i] = GetPositionRootSpace(*bones_[i]) -
                     Quat::Inverse(Root ? Root->Rotation() : Quat::Identity()) * appliedOffset_[i];
  const Vec3 target = GetPositionRootSpace(*Target);
  // Out of reach, so the chain is laid straight toward the target from joint 0, with no iteration.
  if ((target - Positions[0]).SqrMagnitude() >= CompleteLength * CompleteLength) {
    const Vec3 direction = (target - Positions[0]).Normalized();
    for (std::size_t i = 1; i < n; ++i) Positions[i] = Positions[i - 1] + direction * BonesLength[i - 1];
    return;
  }
  // The pull back toward the rest pose is a share per 60th of a second.
  const float snapBack = Mathf::FrameShare(SnapBackStrength, Time::DeltaTime());
  for (std::size_t i = 0; i + 1 < n; ++i)
    Positions[i + 1] = Vec3::Lerp(Positions[i + 1], Positions[i] + StartDirectionSucc[i], snapBack);
  for (int iteration = 0; iteration < Iterations; ++iteration) {
    // The backward pass puts the tip on the target and pulls the other joints after it, leaving
    // joint 0 alone. The forward pass then measures out from joint 0 to restore the bone lengths.
    for (std::size_t i = n - 1; i > 0; --i) {
      if (i == n - 1)
        Positions[i] = target;
      else
        Positions[i] = Positions[i + 1] + (Positions[i] - Positions[i + 1]).Normalized() * BonesLength[i];
    }
    for (std::size_t i = 1; i < n; ++i)
      Positions[i] = Positions[i - 1] + (Positions[i] - Positions[i - 1]).Normalized() * BonesLength[i - 1];
    if ((Positions[n - 1] - target).SqrMagnitude() < Delta * Delta) break;
  }
}

void ChainFollower::BendTowardPole() {
  if (!Pole) return;
  const Vec3 pole = GetPositionRootSpace(*Pole);
  // Only inner joints turn, around the line through their neighbours, which keeps both adjoining
  // bone lengths.
  for (std::size_t i = 1; i + 1 < Positions.size(); ++i) {
    const Vec3 normal = (Positions[i + 1] - Positions[i - 1]).Normalized();
    const Vec3 projectedPole = Vec3::ProjectOnPlane(pole - Positions[i - 1], normal);
    const Vec3 projectedBone = Vec3::ProjectOnPlane(Positions[i] - Positions[i - 1], normal);
    const float angle = Vec3::SignedAngle(projectedBone, projectedPole, normal);
    Positions[i] = Quat::AngleAxis(angle, normal) * (Positions[i] - Positions[i - 1]) + Positions[i - 1];
  }
}

void ChainFollower::WriteBack() {
  const std::size_t n = bones_.size();
  const Quat targetRotation = GetRotationRootSpace(*Target);
  // Parents come before children, since moving a parent carries its children along. The tip turns
  // as the target has turned since Init; the others swing from their rest direction to the solved
  // one.
  for (std::size_t i = 0; i < n; ++i) {
    SceneNode* bone = bones_[i].get();
    if (!bone) continue;
    if (i == n - 1)
      SetRotationRootSpace(*bone,
                           Quat::Inverse(targetRotation) * StartRotationTarget * Quat::Inverse(StartRotationBone[i]));
    else
      SetRotationRootSpace(*bone, Quat::FromToRotation(StartDirectionSucc[i], Positions[i + 1] - Positions[i]) *
                                      Quat::Inverse(StartRotationBone[i]));
    appliedOffset_[i] = SetPositionRootSpace(*bone, Positions[i]);
  }
}

}  // namespace rg
