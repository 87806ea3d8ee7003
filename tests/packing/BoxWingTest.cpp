#include <gtest/gtest.h>

#include <cmath>

#include "movable/PointRelease.h"
#include "packing/BoxForward.h"
#include "packing/BoxWing.h"
#include "packing/BoxWingGripperCase.h"
#include "packing/ControllerBoxBone.h"
#include "packing/LookAt.h"
#include "packing/PackingLevel.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"
#include "platform/widgets/UiCall.h"

namespace rg::test {
namespace {

using FollowerState = WingPathFollower::State;

TEST_F(PackingLevel, FillingOpensTheEvenWingsAtHalfASecondAndTheOddOnesAtOne) {
  StepUntilStage(Stage::FillingBox);
  ASSERT_EQ(CurrentStage(), Stage::FillingBox);
  StepSeconds(0.45f);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Follower(i).state_, FollowerState::None) << i;
  StepSeconds(0.1f);
  EXPECT_EQ(Follower(0).state_, FollowerState::GoToEnd);
  EXPECT_EQ(Follower(2).state_, FollowerState::GoToEnd);
  EXPECT_EQ(Follower(1).state_, FollowerState::None);
  EXPECT_EQ(Follower(3).state_, FollowerState::None);
  StepSeconds(0.5f);
  EXPECT_EQ(Follower(1).state_, FollowerState::GoToEnd);
  EXPECT_EQ(Follower(3).state_, FollowerState::GoToEnd);
  EXPECT_EQ(Follower(0).speed, 0.5f);
  // Each runs to its open end and is handed to the player there.
  StepSeconds(2.0f);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Follower(i).state_, FollowerState::GoToTarget) << i;
    // The fraction keeps its value just past 1 until the player first pushes.
    EXPECT_GE(Follower(i).distanceTravelled, Follower(i).maxDistance) << i;
    EXPECT_EQ(Follower(i).Node().Position(),
              Follower(i).bezierPath->GetPointAtDistance(Follower(i).maxDistance, EndOfPathInstruction::Stop))
        << i;
  }
}

TEST_F(PackingLevel, WingsAreTakenOddOnesFirstAndTheFourthShutCompletesClosingAtOnce) {
  OpenForClosing();
  BoxWingGripperCase rule;
  EXPECT_EQ(grip->numberParity(), NumberParity::Uneven);
  // An even wing is ignored while the gripper takes odd ones, though the contact is handled.
  // (The front wing, 1, opens over the target's start: the gripper may be offered it already.)
  EXPECT_TRUE(rule.OnContactOffer(*grip, Wing(0).Node()));
  EXPECT_NE(grip->CurrentObject(), &Wing(0));
  EXPECT_TRUE(rule.OnContactOffer(*grip, Wing(3).Node()));
  EXPECT_EQ(grip->CurrentObject(), &Wing(3));
  // An offer is not yet a grab: the wing offered last replaces the one before it.
  EXPECT_TRUE(rule.OnContactOffer(*grip, Wing(1).Node()));
  EXPECT_EQ(grip->state(), GripPointState::ReadyToGrab);
  EXPECT_EQ(grip->CurrentObject(), &Wing(1));

  // The odd pair has to be shut before the gripper accepts the even pair.
  const std::size_t order[] = {1, 3, 0, 2};
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(::testing::Message() << "wing " << order[n]);
    Grab(order[n]);
    Fold(order[n]);
    if (n < 3) {
      // Waits for the release to finish, with a cap so that a gripper that never lets go fails the
      // checks below and does not hang the test.
      for (int f = 0; f < 120 && grip->state() != GripPointState::None; ++f) Step();
      EXPECT_EQ(box->closedWing, static_cast<int>(n) + 1);
      // The parity changes with the second shut wing: after one it is still Uneven, after two and
      // three it is Even.
      EXPECT_EQ(grip->numberParity(), n < 1 ? NumberParity::Uneven : NumberParity::Even);
      // Lets the release routine's 0.5 s run out before the next wing is grabbed.
      StepSeconds(0.6f);
    } else {
      // The fourth wing is counted when its release begins: the very next frame.
      Step();
      EXPECT_EQ(CurrentStage(), Stage::Finish);
    }
  }
}

TEST_F(PackingLevel, AWingLetsGoAtAFifthOfItsPathAndIsReleasedWithoutATap) {
  OpenForClosing();
  Grab(1);
  EXPECT_EQ(TargetPoint().state, Target::State::MoveBoxWings);
  Fold(1);
  EXPECT_LE(Follower(1).PersentTraveledDistance(), 0.2f);
  EXPECT_GT(Follower(1).PersentTraveledDistance(), 0.19f);
  EXPECT_FALSE(Wing(1).Node().GetComponent<Collider>()->Enabled());
  // Let go at once, no tap: the target glides back to the gripper's release point first.
  const Vec3 release = grip->CurrentPointRelease()->Node().Position();
  bool backBeforeNone = false;
  for (int f = 0; f < 200 && grip->state() != GripPointState::None; ++f) {
    Step();
    backBeforeNone = Vec3::Distance(TargetPoint().Node().Position(), release) < 0.05f;
  }
  EXPECT_EQ(grip->state(), GripPointState::None);
  EXPECT_TRUE(backBeforeNone);
  EXPECT_EQ(TargetPoint().state, Target::State::MoveObjects);
  EXPECT_EQ(box->closedWing, 1) << "the release listener fires once over the release's frames";
  EXPECT_EQ(Follower(1).state_, FollowerState::GoToStart);
  // Once it has let go the stick no longer moves it, and it glides shut.
  const float before = Follower(1).PersentTraveledDistance();
  Wing(1).Move({0, -1, 0}, nullptr);
  StepSeconds(1.0f);
  EXPECT_LE(Follower(1).PersentTraveledDistance(), before);
  EXPECT_LE(Follower(1).distanceTravelled, 0.0f);
}

TEST_F(PackingLevel, AGrabRightAfterAWingLetGoIsNotUndoneByTheOldReleaseRoutine) {
  OpenForClosing();
  Grab(1);
  Fold(1);
  // Stops at the first free frame and waits no longer, because the old release routine must still
  // be running when the next wing is grabbed.
  for (int f = 0; f < 200 && grip->state() != GripPointState::None; ++f) Step();
  ASSERT_EQ(grip->state(), GripPointState::None);
  const double releasedAt = Time::Now();
  // Offered as the gripper's trigger would, every frame, and tapped as soon as it faces it.
  for (int f = 0; f < 60 && !grip->HasActionInteract(); ++f) {
    grip->ReadyToGrab(&Wing(3));
    Step();
  }
  grip->Interact();
  // Guards the test itself: a later tap would come after the old routine had ended and would prove
  // nothing.
  ASSERT_LT(Time::Now() - releasedAt, 0.5) << "the tap must come within the old routine's 0.5 s";
  // Runs well past the old routine's end, so any reset it made would show in the checks below.
  StepSeconds(1.0f);
  EXPECT_EQ(grip->state(), GripPointState::Raise);
  EXPECT_EQ(grip->CurrentObject(), &Wing(3));
  Fold(3);
  // Fold can bring the wing to its letting-go point only if the gripper still holds it.
  EXPECT_FALSE(Wing(3).IsRotate()) << "the stick still drives the new wing";
}

// A wing the gripper touched and turned to is no longer offered once the gripper has moved
// off it: the tap armed for it does nothing from afar.
TEST_F(PackingLevel, AWingOfferedIsForgottenWhenTheGripperLeavesIt) {
  OpenForClosing();
  Collider& flap = *Wing(3).Node().GetComponent<Collider>();
  grip->OnTriggerEnter(flap);
  for (int f = 0; f < 120 && !grip->HasActionInteract(); ++f) Step();
  ASSERT_EQ(grip->CurrentObject(), &Wing(3));
  ASSERT_TRUE(grip->HasActionInteract());
  grip->OnTriggerExit(flap);
  EXPECT_EQ(grip->CurrentObject(), nullptr);
  EXPECT_EQ(grip->state(), GripPointState::None);
  EXPECT_FALSE(grip->HasActionInteract());
  const Vec3 target = TargetPoint().Node().Position();
  grip->Interact();
  StepSeconds(0.5f);
  EXPECT_NE(grip->CurrentObject(), &Wing(3))
      << (grip->CurrentObject() ? grip->CurrentObject()->Transform().Path() : "");
  EXPECT_LT(Vec3::Distance(TargetPoint().Node().Position(), target), 0.01f) << "the target went for the wing";
}

TEST_F(PackingLevel, ThePushCountsAlongTheWingsForwardOnTheAxisItsInverseFlagNames) {
  OpenForClosing();
  struct Case {
    std::size_t wing;
    Vec2 stick;
    float push;  // expected d
  };
  // Wings 0 and 2 (left and right) fold along x and use `inverse`; 1 and 3 along z.
  const Case cases[] = {
      {0, {1, 0}, 1}, {0, {0, 1}, 0}, {0, {-1, 0}, -1}, {2, {-1, 0}, 1}, {2, {1, 0}, -1},
      {1, {0, 1}, 1}, {1, {1, 0}, 0}, {3, {0, -1}, 1},  {3, {0, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "wing " << c.wing << " stick " << c.stick.x << "," << c.stick.y);
    EXPECT_EQ(Wing(c.wing).inverse, c.wing % 2 == 0);
    WingPathFollower& follower = Follower(c.wing);
    // The first call runs the wing against its open end and the second brings it slightly back, so
    // a push either way has room and is not cut off at the end. Doing this for each case also
    // removes the effect of the case before.
    follower.AddDistance(-10.0f, nullptr);  // start a little inside the path
    follower.AddDistance(2.0f, nullptr);
    const float before = follower.PersentTraveledDistance();
    Wing(c.wing).Move({c.stick.x, c.stick.y, 0}, nullptr);
    const float after = follower.PersentTraveledDistance();
    // A push of 1 lowers the fraction by the frame time over 2.5, so the full path takes 2.5 s; a
    // push of -1 raises it by as much, and one across the axis leaves it alone.
    EXPECT_NEAR(after - before, -Time::DeltaTime() * c.push / 2.5f, 1e-4f);
  }
}

TEST_F(PackingLevel, PushingAgainstTheForwardOpensTheWingNoFurtherThanItsEnd) {
  OpenForClosing();
  WingPathFollower& follower = Follower(1);
  for (int f = 0; f < 60; ++f) {
    Wing(1).Move({0, -1, 0}, nullptr);
    Step();
  }
  // A second of pushing outwards must leave the fraction at exactly 1; anything stored beyond the
  // end would delay the closing push below.
  EXPECT_FLOAT_EQ(follower.PersentTraveledDistance(), 1.0f);
  EXPECT_NEAR(follower.distanceTravelled, follower.maxDistance, 1e-4f);
  // A full push for one second lowers the fraction by 0.4.
  for (int f = 0; f < 60; ++f) {
    Wing(1).Move({0, 1, 0}, nullptr);
    Step();
  }
  // 1.0 - 0.4 = 0.6, which holds only if closing starts from the end itself.
  EXPECT_NEAR(follower.PersentTraveledDistance(), 0.6f, 0.01f);
}

TEST_F(PackingLevel, AHeldWingPastAFifthWithoutATriggerLogsTriggerNullEachFrame) {
  OpenForClosing();
  // One huge push takes the wing far below a fifth of its path in a single call, with no trigger
  // to tell.
  Follower(0).AddDistance(1000.0f, nullptr);
  // Leaves only what the next three frames log, one entry each.
  log.Clear();
  Step(3);
  EXPECT_EQ(log.Count("TriggerNull"), 3);
}

TEST(LookAtYawTest, TheHingeAngleIsMeasuredFromTheReferenceAndMirroredBelowIt) {
  const Vec3 hinge{0, 0, 0};
  const Vec3 reference{1, 0, 0};
  struct Case {
    Vec3 target;
    float yaw;
  };
  const float c30 = std::cos(30 * Mathf::Deg2Rad), s30 = 0.5f;
  const Case cases[] = {
      {{0, 1, 0}, 90},       {{0, -1, 0}, 270},      {{c30, s30, 0}, 30},
      {{c30, -s30, 0}, 330}, {{-1, 0.001f, 0}, 180}, {{0, 0, 1}, 270},  // level with the reference: 360 - alpha
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
    EXPECT_NEAR(LookAt::Yaw(c.target, reference, hinge), c.yaw, 0.1f);
  }
}

class PackingLoadTest : public EngineFixture {
 protected:
  // The one error of loading `json`, or a failure when there is not exactly one.
  std::string OnlyError(const char* json) {
    const auto errors = LoadSceneJson(json);
    EXPECT_EQ(errors.size(), 1u);
    // An empty result makes the callers' searches fail cleanly where reading the first error of an
    // empty list would not.
    return errors.empty() ? std::string() : errors[0];
  }
};

TEST_F(PackingLoadTest, ABoxWithoutItsFourWingsIsRefusedNamingTheFileAndField) {
  const std::string error = OnlyError(R"({"nodes": [{"name": "Box", "components": [{"type": "Box"}]}]})");
  // Matches the path only as far as the component, so the text about the four wings is what
  // identifies the error.
  EXPECT_NE(error.find("<json>: /nodes/0/components/0/"), std::string::npos) << error;
  EXPECT_NE(error.find("four wings"), std::string::npos) << error;
}

TEST_F(PackingLoadTest, AWingWithoutItsBoneIsRefused) {
  // The hinge, reference, path and follower are all present and linked, so the missing bone is the
  // one thing left to report. The error is placed at the wing's PathFollower field but names the
  // bone component.
  const std::string error = OnlyError(R"({"nodes": [
    {"name": "Hinge", "components": [{"type": "BoxForward"}, {"type": "LookAt", "_startTransform": "@ref"}],
     "children": [
       {"name": "Flap", "components": [{"type": "BoxWing", "PathFollower": "@follower:WingPathFollower"}]},
       {"id": "ref", "name": "Reference"},
       {"id": "path", "name": "Path", "components": [{"type": "BezierPath", "points": [[0, 0, 0], [1, 0, 0]]}]},
       {"id": "follower", "name": "Follower",
        "components": [{"type": "WingPathFollower", "bezierPath": "@path:BezierPath"}]}]}]})");
  EXPECT_NE(error.find("<json>: /nodes/0/children/0/components/0/PathFollower"), std::string::npos) << error;
  EXPECT_NE(error.find("ControllerBoxBone"), std::string::npos) << error;
}

TEST_F(PackingLoadTest, AWingFollowerWithoutAPathIsRefused) {
  const std::string error = OnlyError(R"({"nodes": [{"name": "F", "components": [{"type": "WingPathFollower"}]}]})");
  // Only the follower's own field is checked here, since the path is a reference that the scene
  // leaves out.
  EXPECT_NE(error.find("/nodes/0/components/0/bezierPath"), std::string::npos) << error;
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(PackingLevel, LevelDataMovesTheBoxToItsTapingPlaceAndBack) {
  // Finds the moves by name, as level data does; a name that is not registered gives null, which
  // the assertion catches before the calls.
  const UiMethods::Fn* toScotch = UiMethods::Find(*box, "MoveToScotchPoint");
  const UiMethods::Fn* back = UiMethods::Find(*box, "MoveToStart");
  ASSERT_TRUE(toScotch && back);
  // Remembered before the first move, because the return trip is measured against it.
  const Vec3 start = box->Node().Position();
  (*toScotch)(*box);
  // Each move is given 1.1 s to arrive, and the second starts only after the first has ended.
  StepSeconds(1.1f);
  EXPECT_EQ(box->Node().Position(), scene().Find("ScotchPoint")->Position());
  (*back)(*box);
  StepSeconds(1.1f);
  EXPECT_EQ(box->Node().Position(), start);
}

}  // namespace
}  // namespace rg::test
