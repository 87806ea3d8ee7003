#include "platform/solvers/ChainIKSolver.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
Quat SpaceRotation(const SceneNode& root) { return root.Parent() ? root.Parent()->Rotation() : Quat::Identity(); }
}  // namespace

void ChainIKSolver::OnEnable() {
  if (Scene* s = GetScene()) s->System<SolverSystem>().Add(*this);
}

void ChainIKSolver::OnDisable() {
  if (Scene* s = GetScene())
    if (auto* sys = s->FindSystem<SolverSystem>()) sys->Remove(*this);
}

// Storing the frame number instead of a flag makes the request lapse by itself once the frame
// count moves on.
void ChainIKSolver::TipFollowsArmThisFrame() { tipFollowsArmFrame_ = Time::FrameCount(); }

// Reuses the cached chain while root and tip are unchanged and the joints are alive. An empty
// joint list passes the all_of test, so a chain that failed stays failed, without another walk,
// until root or tip refers to a different node.
bool ChainIKSolver::Bind() {
  SceneNode* tipNode = tip ? tip.get() : NodePtr();
  SceneNode* rootNode = root.get();
  if (boundRoot_ == rootNode && boundTip_ == tipNode) {
    bool alive = std::all_of(joints_.begin(), joints_.end(), [](const auto& j) { return bool(j); });
    if (alive) return !joints_.empty();
  } else {
    // A new root or tip may report its own error; the same pair logs only once.
    reported_ = false;
  }
  boundRoot_ = rootNode;
  boundTip_ = tipNode;
  joints_.clear();

  auto fail = [&](const std::string& what) {
    if (!reported_) Log::Error(Log::Cat("ChainIKSolver on '", Node().Path(), "': ", what));
    reported_ = true;
    return false;
  };
  if (!rootNode) return fail("no root: name the chain's first joint in \"root\"");
  std::vector<SceneNode*> chain;
  for (SceneNode* n = tipNode; n; n = n->Parent()) {
    chain.push_back(n);
    if (n == rootNode) break;
  }
  if (chain.back() != rootNode)
    return fail("the tip '" + tipNode->Path() + "' is not below the root '" + rootNode->Path() +
                "'; the chain runs from the root down the hierarchy to the tip");
  if (chain.size() < 2) return fail("the root is the tip: the chain has no bone");
  std::reverse(chain.begin(), chain.end());

  // Kept relative to the root's parent, the rest pose stays valid when whatever carries the chain
  // moves or turns.
  const Quat toSpace = Quat::Inverse(SpaceRotation(*rootNode));
  const std::size_t n = chain.size();
  restRotation_.resize(n);
  restDirection_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    joints_.push_back(Ref<SceneNode>(chain[i]));
    restRotation_[i] = toSpace * chain[i]->Rotation();
    if (i + 1 < n) restDirection_[i] = toSpace * (chain[i + 1]->Position() - chain[i]->Position()).Normalized();
  }
  positions_.resize(n);
  lengths_.resize(n);
  return true;
}

int ChainIKSolver::BoneCount() { return Bind() ? static_cast<int>(joints_.size()) - 1 : 0; }

void ChainIKSolver::SolveIfMoving() {
  if (IsMove && BoneCount() > 0) Solve();
}

void ChainIKSolver::Solve() {
  if (!Bind() || !target) return;
  const std::size_t n = joints_.size();
  auto& p = positions_;
  auto& len = lengths_;
  float total = 0;
  for (std::size_t i = 0; i < n; ++i) p[i] = joints_[i]->Position();
  for (std::size_t i = 0; i + 1 < n; ++i) total += len[i] = Vec3::Distance(p[i], p[i + 1]);

  const ChainClearance clearance = Clearance();
  Vec3 goal = target->Position();
  // The goal is the caller's to place above the floor (a grab may take the tip low).
  goal += clearance.FrustumPush(goal, tipRadius);
  const Vec3 base = p[0];
  // Two joints at one point give a bone no direction: it then points straight up or down.
  auto direction = [](Vec3 from, Vec3 to, Vec3 fallback) {
    const Vec3 d = (to - from).Normalized();
    return d.SqrMagnitude() > 0 ? d : fallback;
  };
  if (Vec3::Distance(base, goal) >= total) {
    // Out of reach: the chain stretches straight toward the goal, bent where it must keep clear.
    Vec3 dir = (goal - base).Normalized();
    for (std::size_t i = 0; i + 1 < n; ++i) p[i + 1] = p[i] + dir * len[i];
    for (int it = 0; it < iterations && clearance.Active(); ++it)
      if (!KeepClear(clearance)) break;
  } else {
    if (pole) BendStraightJointsToward(pole->Position());
    for (int it = 0; it < iterations && Vec3::Distance(p[n - 1], goal) > tolerance; ++it) {
      p[n - 1] = goal;
      for (std::size_t i = n - 1; i-- > 0;) p[i] = p[i + 1] + direction(p[i + 1], p[i], Vec3::Down()) * len[i];
      p[0] = base;
      LayOutFromRoot();
      if (clearance.Active()) KeepClear(clearance);
    }
  }
  if (pole) {
    // Each inner joint turns about the line through its neighbours toward the pole.
    const Vec3 polePos = pole->Position();
    for (std::size_t i = 1; i + 1 < n; ++i) {
      Vec3 axis = (p[i + 1] - p[i - 1]).Normalized();
      if (axis.SqrMagnitude() == 0) continue;
      Vec3 toJoint = Vec3::ProjectOnPlane(p[i] - p[i - 1], axis);
      Vec3 toPole = Vec3::ProjectOnPlane(polePos - p[i - 1], axis);
      if (toJoint.SqrMagnitude() < 1e-12f || toPole.SqrMagnitude() < 1e-12f) continue;
      float angle = Vec3::SignedAngle(toJoint, toPole, axis);
      p[i] = p[i - 1] + Quat::AngleAxis(angle, axis) * (p[i] - p[i - 1]);
    }
  }

  SceneNode& tipNode = *joints_[n - 1];
  const Quat tipRotation = tipNode.Rotation();
  const Quat space = SpaceRotation(*joints_[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vec3 bone = p[i + 1] - p[i];
    if (bone.SqrMagnitude() < 1e-12f) continue;
    Vec3 rest = space * restDirection_[i];
    joints_[i]->SetRotation(Quat::FromToRotation(rest, bone) * (space * restRotation_[i]));
  }
  if (keepTipRotation && tipFollowsArmFrame_ != Time::FrameCount()) tipNode.SetRotation(tipRotation);
}

Vec3 ChainIKSolver::PushKeptClearOfStand(Vec3 goal, Vec3 push) const {
  if (!stand || push.SqrMagnitude() == 0) return push;
  ChainClearance clearance;
  clearance.SetFrustum(stand->Position(), stand->Up(), standBottomRadius, standTopRadius, standHeight);
  // A look-ahead of a centimetre along the push, as the panels' edges are kept.
  const Vec3 out = clearance.FrustumPush(goal + push.Normalized() * 0.01f, tipRadius).Normalized();
  const float inward = Vec3::Dot(push, out);
  if (inward >= 0) return push;
  // Round the stand at the push's own pace, the way it leans (one way when head-on).
  Vec3 around = push - out * inward;
  if (around.SqrMagnitude() < 1e-4f * push.SqrMagnitude()) around = Vec3::Cross(stand->Up(), out);
  return around.Normalized() * push.Magnitude();
}

ChainClearance ChainIKSolver::Clearance() const {
  ChainClearance clearance;
  if (floor) clearance.SetFloor(floor->Position(), floor->Up());
  if (stand) clearance.SetFrustum(stand->Position(), stand->Up(), standBottomRadius, standTopRadius, standHeight);
  return clearance;
}

bool ChainIKSolver::KeepClear(const ChainClearance& clearance) {
  // A link's ends lie in its joints' hubs: the root's on the stand's top, the tip's wherever
  // its goal takes it.
  constexpr float kHubShare = 0.2f;
  constexpr int kSamples = 8;
  auto& p = positions_;
  const std::size_t n = p.size();
  bool moved = false;
  auto move = [&](Vec3& point, Vec3 push) {
    if (push.SqrMagnitude() == 0) return;
    point += push;
    moved = true;
  };
  for (std::size_t i = 1; i + 1 < n; ++i) move(p[i], clearance.PushOut(p[i], linkRadius));
  move(p[n - 1], clearance.FrustumPush(p[n - 1], tipRadius));
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vec3 deepest;
    for (int k = 0; k <= kSamples; ++k) {
      const float t = kHubShare + (1.0f - 2.0f * kHubShare) * static_cast<float>(k) / kSamples;
      const Vec3 push = clearance.PushOut(Vec3::Lerp(p[i], p[i + 1], t), linkRadius);
      if (push.SqrMagnitude() > deepest.SqrMagnitude()) deepest = push;
    }
    if (i > 0) move(p[i], deepest);
    move(p[i + 1], deepest);
  }
  // A chain already clear is left exactly as the passes laid it.
  if (moved) LayOutFromRoot();
  return moved;
}

void ChainIKSolver::LayOutFromRoot() {
  auto& p = positions_;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const Vec3 d = (p[i + 1] - p[i]).Normalized();
    p[i + 1] = p[i] + (d.SqrMagnitude() > 0 ? d : Vec3::Up()) * lengths_[i];
  }
}


void ChainIKSolver::BendStraightJointsToward(Vec3 polePos) {
  // A joint in line with its neighbours gives FABRIK no side to bend to: start it off a
  // little toward the pole.
  auto& p = positions_;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    Vec3 axis = (p[i + 1] - p[i - 1]).Normalized();
    if (axis.SqrMagnitude() == 0) continue;
    float offset = Vec3::ProjectOnPlane(p[i] - p[i - 1], axis).Magnitude();
    // A 2-unit bone counts as straight up to an offset of 0.002 and is then pushed 0.1 sideways. A
    // pole on the line itself gives a zero side and no push.
    if (offset > 1e-3f * lengths_[i - 1]) continue;
    Vec3 side = Vec3::ProjectOnPlane(polePos - p[i], axis).Normalized();
    p[i] += side * (0.05f * lengths_[i - 1]);
  }
}

void SolverSystem::Add(ChainIKSolver& solver) {
  // Removing first keeps a solver from being listed twice.
  Remove(solver);
  solvers_.push_back(Ref<ChainIKSolver>(&solver));
}

void SolverSystem::Remove(const ChainIKSolver& solver) {
  if (solving_) {
    for (auto& s : solvers_)
      if (s.get() == &solver) s.reset();
    return;
  }
  std::erase_if(solvers_, [&](const auto& s) { return !s || s.get() == &solver; });
}

void SolverSystem::AfterLateUpdate(Scene&) {
  // A solve may enable solvers (appended, so walk by index) or disable them (cleared in
  // place, dropped after the walk): the list is never copied.
  solving_ = true;
  for (std::size_t i = 0; i < solvers_.size(); ++i)
    if (ChainIKSolver* c = solvers_[i].get(); c && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
      Scene::Guard(*c, "SolveIfMoving", [c] { c->SolveIfMoving(); });
  solving_ = false;
  std::erase_if(solvers_, [](const auto& s) { return !s; });
}

}  // namespace rg
