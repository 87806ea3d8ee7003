/*
 * Drives an inverse-kinematics chain through whole frames: a test moves the target or changes the
 * solver's fields, calls Step, then reads the joints' world positions. The fixture's solver starts
 * with its move flag on, so a Step poses the chain unless a test clears the flag. Successive goals
 * within a test continue from the pose the previous one left. Besides reaching the target, the
 * tests watch what must stay put: bone lengths, the root, the tip's rotation and a chain that is
 * not allowed to move. The last two tests add a floor and a stand that the chain must keep clear
 * of.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/SceneFixture.h"
#include "platform/solvers/ChainIKSolver.h"

namespace rg::test {
namespace {

// Six joints up the y axis, one unit apart (five bones, reach 5); the solver sits on the tip.
class ChainIKSolverTest : public SceneFixture {
 protected:
  // Each joint becomes the parent of the next, so moving one carries all those after it. The
  // solver's tip field is left unset, and the tests expect the last joint, which carries the
  // solver, to act as the tip. The target member is initialised before this body runs, so its
  // address can be taken here.
  ChainIKSolverTest() {
    SceneNode* parent = nullptr;
    for (int i = 0; i < 6; ++i) {
      SceneNode& j = Node("j" + std::to_string(i), parent);
      if (parent) j.SetLocalPosition({0, 1, 0});
      joints.push_back(&j);
      parent = &j;
    }
    solver = &joints.back()->AddComponent<ChainIKSolver>();
    solver->root = joints[0];
    solver->target = &target;
    solver->IsMove = true;
  }

  Vec3 Tip() const { return joints.back()->Position(); }
  // Positions are copied out, so a pose taken before a Step can be compared with the one after it.
  std::vector<Vec3> Pose() const {
    std::vector<Vec3> out;
    for (auto* j : joints) out.push_back(j->Position());
    return out;
  }
  // Writing the bound as i + 1 < size keeps the unsigned arithmetic from wrapping if the list is
  // empty.
  void ExpectBonesKeepTheirLength() const {
    for (std::size_t i = 0; i + 1 < joints.size(); ++i)
      EXPECT_NEAR(Vec3::Distance(joints[i]->Position(), joints[i + 1]->Position()), 1.0f, 1e-4f) << "bone " << i;
  }

  SceneNode& target = Node("target");
  std::vector<SceneNode*> joints;
  ChainIKSolver* solver = nullptr;
};

TEST_F(ChainIKSolverTest, ReachesReachableTargetsAndKeepsBoneLengths) {
  // The distances from the root run from about 1.2 to 4.5, all within the reach of 5.
  const Vec3 goals[] = {{2, 3, 1}, {0, 4.5f, 0}, {-1, 0.5f, 2}, {3, -2, 0}, {0.5f, 1, -0.5f}};
  for (Vec3 goal : goals) {
    SCOPED_TRACE(::testing::Message() << goal.x << "," << goal.y << "," << goal.z);
    target.SetPosition(goal);
    Step();
    EXPECT_LT(Vec3::Distance(Tip(), goal), 2 * solver->tolerance);
    // Exact equality: the root is the fixed end and must not shift even by rounding.
    EXPECT_EQ(joints[0]->Position(), Vec3(0, 0, 0));
    ExpectBonesKeepTheirLength();
  }
}

TEST_F(ChainIKSolverTest, StretchesStraightTowardAnUnreachableTarget) {
  const Vec3 goal{6, 8, 0};  // 10 away, the chain reaches 5
  target.SetPosition(goal);
  Step();
  // The direction is (0.6, 0.8, 0), so joint i belongs at i times that and the tip at (3, 4, 0).
  Vec3 dir = goal.Normalized();
  for (std::size_t i = 0; i < joints.size(); ++i) {
    Vec3 expected = dir * static_cast<float>(i);
    EXPECT_LT(Vec3::Distance(joints[i]->Position(), expected), 1e-3f) << "joint " << i;
  }
}

TEST_F(ChainIKSolverTest, PosesOnlyInFramesWithTheMoveFlag) {
  solver->IsMove = false;
  target.SetPosition({2, 3, 1});
  Step(3);
  // Three frames without the flag leave the rest pose exactly as built, although the target has
  // moved.
  EXPECT_EQ(Tip(), Vec3(0, 5, 0));

  solver->IsMove = true;
  Step();
  auto posed = Pose();
  EXPECT_LT(Vec3::Distance(Tip(), {2, 3, 1}), 2e-3f);

  solver->IsMove = false;
  target.SetPosition({-2, 2, 0});
  Step(2);
  // The last solved pose is held bit for bit; clearing the flag neither follows the target nor
  // returns to the rest pose.
  EXPECT_EQ(Pose(), posed);
}

TEST_F(ChainIKSolverTest, SolvesAfterTheLateUpdatesOfTheFrame) {
  // Last in hierarchy order, so a solve inside LateUpdate would run before it.
  struct MoveTargetLate : Component {
    SceneNode* node = nullptr;
    void LateUpdate() override { node->SetPosition({1, 2, 2}); }
  };
  // The target is not placed before the Step, so only a solve that sees this frame's LateUpdate
  // can bring the tip to (1, 2, 2).
  Node("late").AddComponent<MoveTargetLate>().node = &target;
  Step();
  EXPECT_LT(Vec3::Distance(Tip(), {1, 2, 2}), 2e-3f);
}

TEST_F(ChainIKSolverTest, AReachedTargetLeavesThePoseAndTheTipKeepsItsRotation) {
  Quat tipRotation = Quat::Euler(0, 45, 0);
  // Turning the tip's ancestors would turn the tip with them, so keeping this world rotation takes
  // work by the solver.
  joints.back()->SetRotation(tipRotation);
  target.SetPosition({2, 2, 1});
  Step();
  auto first = Pose();
  std::vector<Quat> rotations;
  for (auto* j : joints) rotations.push_back(j->Rotation());
  // The target stays still, so solving five more times must not make the pose creep.
  Step(5);
  for (std::size_t i = 0; i < joints.size(); ++i) {
    EXPECT_LT(Vec3::Distance(joints[i]->Position(), first[i]), 1e-4f) << "joint " << i;
    EXPECT_LT(Quat::Angle(joints[i]->Rotation(), rotations[i]), 0.01f) << "joint " << i;
  }
  EXPECT_TRUE(joints.back()->Rotation() == tipRotation);
}

TEST_F(ChainIKSolverTest, BendsTowardThePole) {
  SceneNode& pole = Node("pole");
  solver->pole = &pole;
  // From the straight rest pose the whole chain bends to the pole's side.
  pole.SetPosition({0, 2.5f, 3});
  // At distance 4 a chain of length 5 has to bend, and a straight chain offers no side to bend to;
  // the pole supplies it.
  target.SetPosition({0, 4, 0});
  Step();
  EXPECT_LT(Vec3::Distance(Tip(), {0, 4, 0}), 2e-3f);
  ExpectBonesKeepTheirLength();
  // Root and tip are left out because both lie at z = 0.
  for (int i = 1; i < 5; ++i) EXPECT_GT(joints[static_cast<std::size_t>(i)]->Position().z, 0.0f) << "joint " << i;

  // Two bones: the pole alone decides the side of the elbow.
  solver->root = joints[3];
  // Alternating signs make the elbow cross over from the side where the last solve left it.
  for (float z : {-3.0f, 3.0f, -3.0f}) {
    pole.SetPosition({0, 4, z});
    target.SetPosition({0.5f, 4.2f, 0});
    Step();
    EXPECT_LT(Vec3::Distance(Tip(), {0.5f, 4.2f, 0}), 2e-3f);
    // The product is positive only when the elbow and the pole have the same sign of z.
    EXPECT_GT(joints[4]->Position().z * z, 0.0f) << "pole at z " << z;
  }
}

TEST_F(ChainIKSolverTest, ATipOutsideTheRootIsReportedOnceAndLeftAlone) {
  SceneNode& stray = Node("stray");
  solver->tip = &stray;
  target.SetPosition({1, 1, 1});
  // Three frames meet the same bad setup, yet the message below is counted once.
  Step(3);
  EXPECT_EQ(Tip(), Vec3(0, 5, 0));
  EXPECT_EQ(solver->BoneCount(), 0);
  EXPECT_EQ(log.Count("ChainIKSolver on 'j0/j1/j2/j3/j4/j5': the tip 'stray' is not below the root 'j0'; "
                      "the chain runs from the root down the hierarchy to the tip"),
            1);
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

// The five-bone chain of the fixture rising from the top of a stand on a floor: whatever
// the target, no joint between the root and the tip and no link dips below the floor or
// into the stand, and the tip stays clear of the stand by its own radius.
TEST_F(ChainIKSolverTest, KeepsClearOfTheFloorAndTheStandWhereverTheTargetIs) {
  SceneNode& floor = Node("floor");
  floor.SetPosition({0, -1.5f, 0});
  solver->floor = &floor;
  // One node serves as both floor and stand base. The stand's top is at -1.5 + 1.4 = -0.1, which
  // leaves the root at y = 0 just one link radius above it.
  solver->stand = &floor;
  solver->standBottomRadius = 1.0f;
  solver->standTopRadius = 0.3f;
  solver->standHeight = 1.4f;
  solver->linkRadius = 0.1f;
  solver->tipRadius = 0.5f;
  // A separate shape measures the result. Its numbers repeat those given to the solver and must be
  // changed together with them.
  ChainClearance shape;
  shape.SetFloor(floor.Position(), Vec3::Up());
  shape.SetFrustum(floor.Position(), Vec3::Up(), 1.0f, 0.3f, 1.4f);
  struct Case {
    const char* name;
    Vec3 goal;
  };
  // The stand narrows by 0.5 per unit of height. The goal (0.3, -1, 0) is 0.5 above the floor,
  // where the radius is 1 - 0.25 = 0.75, so it lies inside.
  const Case cases[] = {
      {"below the floor", {3, -3, 0}},     {"in the stand", {0.3f, -1, 0}},
      {"on the stand's axis", {0, -0.5f, 0}}, {"far out, low", {8, -1.2f, 3}},
      {"folded back low", {-1.2f, -1.2f, 0}}, {"round the other side", {0, -1.1f, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target.SetPosition(c.goal);
    Step(3);
    ExpectBonesKeepTheirLength();
    for (std::size_t i = 1; i < joints.size(); ++i) {
      const bool tip = i + 1 == joints.size();
      // The push needed to get clear measures how deep a joint sits. The tip is measured against
      // the stand alone with its own larger radius, the inner joints against floor and stand with
      // the link radius.
      const Vec3 out = tip ? shape.FrustumPush(Tip(), solver->tipRadius) : shape.PushOut(joints[i]->Position(), 0.1f);
      EXPECT_LT(out.Magnitude(), 0.02f) << "joint " << i;
      // Points between the joints are sampled as well, since two clear joints can still have a
      // link cutting through the stand between them.
      for (float t = 0.2f; t <= 0.8f; t += 0.1f)
        EXPECT_LT(shape.PushOut(Vec3::Lerp(joints[i - 1]->Position(), joints[i]->Position(), t), 0.0f).Magnitude(),
                  0.02f)
            << "link " << i << " at " << t;
    }
  }
}

TEST_F(ChainIKSolverTest, APushIntoTheStandSlidesAroundIt) {
  SceneNode& stand = Node("stand");
  solver->stand = &stand;
  // Equal radii make the stand a cylinder. Adding the tip radius gives 1 + 0.5 = 1.5, so the goal
  // at x = 1.5 sits right on the limit.
  solver->standBottomRadius = solver->standTopRadius = 1.0f;
  solver->standHeight = 2.0f;
  solver->tipRadius = 0.5f;
  const Vec3 goal{1.5f, 1, 0};  // on the stand's rim, grown by the tip's radius
  // The inward x part is dropped and the sideways part takes over the full length, sqrt(2).
  const Vec3 inward = solver->PushKeptClearOfStand(goal, {-1, 0, 1});
  EXPECT_NEAR(inward.x, 0.0f, 0.01f);
  EXPECT_NEAR(inward.z, std::sqrt(2.0f), 0.01f);
  const Vec3 headOn = solver->PushKeptClearOfStand(goal, {-1, 0, 0});
  EXPECT_NEAR(headOn.x, 0.0f, 0.01f);
  // A head-on push has no sideways part to follow, so either side is accepted as long as the
  // length stays 1.
  EXPECT_NEAR(std::abs(headOn.z), 1.0f, 0.01f);
  EXPECT_EQ(solver->PushKeptClearOfStand(goal, {1, 0, 0}), Vec3(1, 0, 0));
  // From x = 5 the push ends at x = 4, still far outside 1.5, so it passes unchanged, like the
  // outward push above.
  EXPECT_EQ(solver->PushKeptClearOfStand({5, 1, 0}, {-1, 0, 0}), Vec3(-1, 0, 0));
}

}  // namespace
}  // namespace rg::test
