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

void ChainIKSolver::TipFollowsArmThisFrame() { tipFollowsArmFrame_ = Time::FrameCount(); }

bool ChainIKSolver::Bind() {
  SceneNode* tipNode = tip ? tip.get() : NodePtr();
  SceneNode* rootNode = root.get();
  if (boundRoot_ == rootNode && boundTip_ == tipNode) {
    bool alive = std::all_of(joints_.begin(), joints_.end(), [](const auto& j) { return bool(j); });
    if (alive) return !joints_.empty();
  } else {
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

  const Vec3 goal = target->Position();
  const Vec3 base = p[0];
  // Two joints at one point give a bone no direction: it then points straight up or down.
  auto along = [](Vec3 from, Vec3 to, float length, Vec3 fallback) {
    Vec3 d = (to - from).Normalized();
    return from + (d.SqrMagnitude() > 0 ? d : fallback) * length;
  };
  if (Vec3::Distance(base, goal) >= total) {
    // Out of reach: the chain stretches straight toward the goal.
    Vec3 dir = (goal - base).Normalized();
    for (std::size_t i = 0; i + 1 < n; ++i) p[i + 1] = p[i] + dir * len[i];
  } else {
    if (pole) BendStraightJointsToward(pole->Position());
    for (int it = 0; it < iterations && Vec3::Distance(p[n - 1], goal) > tolerance; ++it) {
      p[n - 1] = goal;
      for (std::size_t i = n - 1; i-- > 0;) p[i] = along(p[i + 1], p[i], len[i], Vec3::Down());
      p[0] = base;
      for (std::size_t i = 0; i + 1 < n; ++i) p[i + 1] = along(p[i], p[i + 1], len[i], Vec3::Up());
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

void ChainIKSolver::BendStraightJointsToward(Vec3 polePos) {
  // A joint in line with its neighbours gives FABRIK no side to bend to: start it off a
  // little toward the pole.
  auto& p = positions_;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    Vec3 axis = (p[i + 1] - p[i - 1]).Normalized();
    if (axis.SqrMagnitude() == 0) continue;
    float offset = Vec3::ProjectOnPlane(p[i] - p[i - 1], axis).Magnitude();
    if (offset > 1e-3f * lengths_[i - 1]) continue;
    Vec3 side = Vec3::ProjectOnPlane(polePos - p[i], axis).Normalized();
    p[i] += side * (0.05f * lengths_[i - 1]);
  }
}

void SolverSystem::Add(ChainIKSolver& solver) {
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
