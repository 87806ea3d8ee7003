#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/SandboxLevel.h"
#include "hand/Target.h"
#include "movable/MovedObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Services.h"

namespace rg::test {
namespace {

// The shipped sandbox played with the stick and the interact button: the first cube is
// taken and carried to the release point as content/replays/hand_sandbox.json does.
class SandboxGrabTest : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    if (cube) cubeStart = cube->Node().Position();
  }

  bool Holding() const { return cube->Node().Parent() == &grip->Node(); }

  // Takes the first cube and lifts it (the gripper in `Raise`, the lift over).
  void TakeTheCube() {
    HoldStick({1, 0}, 0.4);
    StepFor(0.5);
    ASSERT_EQ(grip->state(), State::ReadyToGrab);
    Tap();
    ASSERT_TRUE(StepUntil(State::Raise, 2.0));
    StepFor(0.7);
    ASSERT_TRUE(Holding());
  }
  // Carries the held cube over the release point.
  void CarryToTheReleasePoint() {
    HoldStick({0.7f, 0.7f}, 0.6);
    ASSERT_TRUE(StepUntil(State::ReadyToRelease, 0.5));
  }

  Vec3 cubeStart;
};

TEST_F(SandboxGrabTest, AHeldCubeSitsUprightBetweenTheFingersAtItsGrabPoint) {
  TakeTheCube();
  ASSERT_FALSE(HasFatalFailure());
  // The gripper's node stands at the cube's grab point, the cube's half width inside each
  // finger.
  const Vec3 local = grip->Node().InverseTransformPoint(cube->Node().Position());
  EXPECT_NEAR(local.x, 0.0f, 0.015f);
  EXPECT_NEAR(local.y, -cube->pointGrab->Node().LocalPosition().y, 0.015f);
  EXPECT_NEAR(local.z, 0.0f, 0.015f);
  const float halfWidth = 0.05f;
  EXPECT_LT(grip->Node().Find("FingerL")->LocalPosition().x, local.x - halfWidth) << "a finger passes through the cube";
  EXPECT_GT(grip->Node().Find("FingerR")->LocalPosition().x, local.x + halfWidth) << "a finger passes through the cube";
  EXPECT_LT(Vec3::Angle(cube->Node().Up(), grip->Node().Up()), 3.0f) << "the cube hangs tilted";
  EXPECT_LT(Vec3::Angle(grip->Node().Up(), Vec3::Up()), 3.0f) << "the claw is not upright";
}

TEST_F(SandboxGrabTest, ATapAfterLeavingTheReleasePointDoesNotDropTheCube) {
  TakeTheCube();
  CarryToTheReleasePoint();
  ASSERT_FALSE(HasFatalFailure());
  HoldStick({-0.7f, -0.7f}, 0.6);  // back over the bare table
  ASSERT_EQ(grip->state(), State::Raise);
  Tap();
  StepFor(1.0);
  EXPECT_EQ(grip->state(), State::Raise);
  EXPECT_TRUE(Holding()) << "the cube was let go away from any release point";
  EXPECT_EQ(cube->movedState(), MovedState::Active);
}

TEST_F(SandboxGrabTest, TheDropComesInTheTurnBackTimeWhateverTheStickDoes) {
  struct Case {
    const char* name;
    bool steering;
    Vec2 stick;
  };
  const std::vector<Case> cases = {
      {"stick let go", false, {}}, {"half stick on", true, {0, 0.5f}}, {"full stick sideways", true, {-1, 0}}};
  int stillFrames = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TakeTheCube();
    CarryToTheReleasePoint();
    ASSERT_FALSE(HasFatalFailure());
    Tap();
    ASSERT_EQ(grip->state(), State::Release);
    // The player may keep steering while the claw opens.
    if (c.steering) Input::Queue().SetAxis(Input::kStick, c.stick);
    int frames = 0;
    while (Holding() && frames < 120) {
      Step();
      ++frames;
    }
    Input::Queue().ReleaseAxis(Input::kStick);
    ASSERT_FALSE(Holding());
    // The claw turns back a quarter of its angle per frame until within 0.2 degrees.
    if (stillFrames < 0) stillFrames = frames;
    EXPECT_LE(frames, 25);
    EXPECT_NEAR(frames, stillFrames, 2) << "the drop took " << frames << " frames against " << stillFrames;
  }
}

TEST_F(SandboxGrabTest, ACubeDroppedOutOfPlayGoesBackToItsStart) {
  struct Case {
    const char* name;
    bool offTheTable;  // else let go over the bare table
  };
  for (const Case c : {Case{"let go beside any release point", false}, Case{"knocked off the table", true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    TakeTheCube();
    ASSERT_FALSE(HasFatalFailure());
    // Another subsystem's path straight to Release (the grater's, say), away from the place.
    grip->SetState(State::Release);
    StepFor(0.6);
    ASSERT_FALSE(Holding());
    EXPECT_EQ(cube->movedState(), MovedState::Inactive);
    if (c.offTheTable) {
      RigidBody* body = cube->Node().GetComponent<RigidBody>();
      body->SetPosition({1.3f, 0.9f, 0.35f});
    }
    StepFor(3.0);
    EXPECT_EQ(cube->movedState(), MovedState::Active) << "the cube can never be taken again";
    EXPECT_LT(Vec3::Distance(cube->Node().Position(), cubeStart), 1e-3f);
  }
}

}  // namespace
}  // namespace rg::test
