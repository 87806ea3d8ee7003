/*
 * Checks an arm that aims by solving triangles: first the angle calculation alone, then the elbow,
 * wrist and base of a small built arm. An arm test calls Build, which fills the fixture's
 * pointers, hands the target over with LookAt and steps frames. The goal rotations are there after
 * a single frame while the elbow eases toward its own, so goal and joint are checked separately.
 */
#include <cmath>
#include <stdexcept>

#include "fixtures/EngineFixture.h"
#include "fixtures/ParamNames.h"
#include "hand/ControllerHandPlatform.h"
#include "hand/Staging.h"
#include "hand/Target.h"

namespace rg::test {
namespace {

using Triangle = ControllerHandPlatform::Triangle;

// Sides and the expected angles in degrees, alpha opposite a, beta opposite b and gamma opposite
// c. GoogleTest finds `PrintTo` through the argument's type and uses it to describe a failing
// case.
struct TriangleCase {
  float a, b, c;
  float alpha, beta, gamma;
  friend void PrintTo(const TriangleCase& c, std::ostream* os) { *os << "sides " << c.a << " " << c.b << " " << c.c; }
};

class TriangleTest : public EngineFixture, public ::testing::WithParamInterface<TriangleCase> {};

TEST_P(TriangleTest, AnglesLieOppositeTheirSides) {
  const TriangleCase& tc = GetParam();
  // The last argument supplies the angles to fall back on where a side of zero makes one
  // impossible to compute.
  Triangle t(tc.a, tc.b, tc.c, Triangle{});
  EXPECT_NEAR(t.angle.alpha, tc.alpha, 0.01f);
  EXPECT_NEAR(t.angle.beta, tc.beta, 0.01f);
  EXPECT_NEAR(t.angle.gamma, tc.gamma, 0.01f);
}

// By the law of cosines, 3, 4, 5 gives cos alpha = (16 + 25 - 9) / 40 = 0.8, or 36.87 degrees.
// Sides 1, 1, 3 give cos gamma = (1 + 1 - 9) / 2 = -3.5, outside the range of a cosine, and must
// end at 180 instead of NaN.
INSTANTIATE_TEST_SUITE_P(Triangles, TriangleTest,
                         ::testing::Values(TriangleCase{3, 4, 5, 36.87f, 53.13f, 90}, TriangleCase{2, 2, 2, 60, 60, 60},
                                           // Sides that cannot close: the arm is straight.
                                           TriangleCase{1, 1, 3, 0, 0, 180}),
                         ReadableParamName{});

using TriangleLogTest = EngineFixture;

TEST_F(TriangleLogTest, ZeroSideLogsAndKeepsTheDefault) {
  Triangle t(0, 4, 5, Triangle{});
  EXPECT_EQ(log.Count("Division by 0"), 2);  // beta and gamma have the zero side adjacent
  EXPECT_FLOAT_EQ(t.angle.beta, 0.0f);
  EXPECT_FLOAT_EQ(t.angle.gamma, 0.0f);
  // The fourth argument is the fallback and must come back untouched, hence the exact comparison.
  EXPECT_EQ(Triangle::GetAngle(0, 1, 1, 42.0f), 42.0f);
}

TEST(TriangleErrors, UnknownAngleRaisesToTheCaller) {
  Triangle t(3, 4, 5, Triangle{});
  try {
    t.CalculateAngle(static_cast<Triangle::TypeAngle>(7));
    // Without this line the test would pass when nothing is thrown, since the catch block would
    // simply be skipped.
    FAIL() << "no error raised";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Нет такого угла");
  }
}

// A three-joint arm standing on the y axis: main joint at the origin, elbow 1 above it,
// wrist 1 above that, and a target 1 away from the elbow, `bend` degrees off the straight
// line in the y-z plane.
class ArmTest : public EngineFixture {
 protected:
  // Both links and the distance from elbow to target are 1, so the angle at the elbow is 180 minus
  // `bend`. A bend of 30 puts the target at (0, 1.866, 0.5).
  void Build(float bend, bool wrist) {
    auto base = Detached("Base");
    arm = &base->AddComponent<ControllerHandPlatform>();
    SceneNode& mainNode = base->CreateChild("Main");
    SceneNode& elbowNode = mainNode.CreateChild("Elbow");
    elbowNode.SetLocalPosition({0, 1, 0});
    SceneNode& wristNode = elbowNode.CreateChild("Wrist");
    wristNode.SetLocalPosition({0, 1, 0});
    arm->jointMain = &mainNode.AddComponent<Joint>();
    arm->jointElbow = &elbowNode.AddComponent<Joint>();
    arm->jointWrist = &wristNode.AddComponent<Joint>();
    arm->main = false;
    arm->elbow = true;
    arm->wrist = wrist;
    // Joints and flags are set before this call, so the arm wakes with its references in place.
    Wake(scene(), std::move(base));
    const float rad = bend * Mathf::Deg2Rad;
    auto targetRoot = Detached("Target");
    targetRoot->SetLocalPosition({0, 1 + std::cos(rad), std::sin(rad)});
    target = &targetRoot->AddComponent<Target>();
    Wake(scene(), std::move(targetRoot));
    elbow = &elbowNode;
  }

  // Borrowed from the scene and null until Build runs. A second Build points them at a new arm and
  // target without removing the earlier ones.
  ControllerHandPlatform* arm = nullptr;
  Target* target = nullptr;
  SceneNode* elbow = nullptr;
};

TEST_F(ArmTest, NothingTurnsBeforeATargetIsGiven) {
  Build(30, false);
  // A start away from identity makes an unwanted reset of the base visible, not just an unwanted
  // turn.
  arm->Node().SetEulerAngles({0, 45, 0});
  const Quat baseBefore = arm->Node().Rotation();
  Step(10, 0.02f);
  EXPECT_TRUE(arm->Node().Rotation() == baseBefore);
  EXPECT_TRUE(elbow->LocalRotation() == Quat::Identity());
  EXPECT_TRUE(arm->RotationElbow == Quat::Identity());
}

struct ElbowCase {
  float bend;
  bool identityGoal;
  friend void PrintTo(const ElbowCase& c, std::ostream* os) { *os << "bend " << c.bend; }
};

class ElbowGoalTest : public ArmTest, public ::testing::WithParamInterface<ElbowCase> {};

TEST_P(ElbowGoalTest, WithoutWristTheElbowFollowsTheMainTriangle) {
  const ElbowCase& ec = GetParam();
  Build(ec.bend, false);
  arm->LookAt(target);
  Step(1, 0.02f);
  EXPECT_NEAR(arm->MainTriangle().angle.gamma, 180.0f - ec.bend, 0.01f);
  if (ec.identityGoal) {
    EXPECT_TRUE(arm->RotationElbow == Quat::Identity());
    EXPECT_TRUE(elbow->LocalRotation() == Quat::Identity());  // the easing skips it
  } else {
    // The goal is a positive turn about x, which carries the upright forearm toward +z, the side
    // on which Build places the target.
    EXPECT_NEAR(Quat::Angle(arm->RotationElbow, Quat::AngleAxis(ec.bend, Vec3::Right())), 0.0f, 0.05f);
    // A 60 fps frame eases 15 % of the way; this 50 fps one a little more.
    EXPECT_NEAR(Quat::Angle(elbow->LocalRotation(), Quat::Identity()), ec.bend * Mathf::FrameShare(0.15f, 0.02f),
                0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Bends, ElbowGoalTest, ::testing::Values(ElbowCase{0.04f, true}, ElbowCase{30.0f, false}),
                         ReadableParamName{});

TEST_F(ArmTest, TheElbowEasesAtTheSamePacePerSecondAtEveryFrameTime) {
  // Otherwise the first measurement alone would include the scene's first frame and could differ
  // from the later ones for that reason.
  Step(1, 1.0f / 60);  // the scene's first frame, before any arm
  auto remainingAfter03Seconds = [&](float dt) {
    Build(30, false);
    arm->LookAt(target);
    Step(static_cast<int>(std::lround(0.3f / dt)), dt);
    return Quat::Angle(elbow->LocalRotation(), arm->RotationElbow);
  };
  const float at60 = remainingAfter03Seconds(1.0f / 60);
  // At 15 % per 60 fps frame, 18 frames leave 0.85^18, about 5 %, of the 30 degrees, or 1.6. Had
  // the elbow already arrived, comparing the frame times would prove nothing.
  ASSERT_GT(at60, 1.0f) << "still on its way";
  for (float dt : {1.0f / 20, 1.0f / 30, 1.0f / 120}) {
    SCOPED_TRACE(dt);
    EXPECT_NEAR(remainingAfter03Seconds(dt), at60, 0.1f * at60);
  }
}

TEST_F(ArmTest, BaseTurnsTowardTheTargetInTheHorizontalPlane) {
  Build(30, true);
  // The target is high up but lies along +x on the ground plane; a base that also tilted toward it
  // would miss the expected forward axis.
  target->Node().SetPosition({2, 5, 0});
  arm->LookAt(target);
  Step(1, 0.02f);
  EXPECT_NEAR(Vec3::Angle(arm->Node().Forward(), Vec3::Right()), 0.0f, 0.01f);
  EXPECT_FALSE(arm->RotationWrist == Quat::Identity());
}

}  // namespace
}  // namespace rg::test
