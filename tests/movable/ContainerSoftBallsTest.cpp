#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "fixtures/RecordedHaptics.h"
#include "hand/GripPoint.h"
#include "movable/ChainFollower.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/ContainerSoftBallsObject.h"
#include "movable/SoftBall.h"
#include "platform/physics/RigidBody.h"

namespace rg::test {
namespace {

// A rig at (0, 2, 0) with a two-link chain, the bag half a unit below it on a stand, and a
// holder node the bag can be put under as if it were grabbed.
constexpr const char* kBagScene = R"({"nodes": [
  {"id": "rig", "name": "Rig", "position": [0, 2, 0],
   "components": [{"type": "ContainerSoftBallsObject"}],
   "children": [
     {"name": "L0", "children": [{"name": "L1", "position": [0, -0.2, 0],
       "children": [{"name": "L2", "position": [0, -0.2, 0],
         "components": [{"type": "ChainFollower", "ChainLength": 2, "Target": "@bag"}]}]}]},
     {"id": "bag", "name": "Bag", "position": [0, -0.5, 0],
      "components": [{"type": "ChangeStateLevelListener"},
                     {"type": "ContainerSoftBalls", "softBall": "#ball", "countPull": 10,
                      "container": "@balls", "_chainFollower": "@rig/L0/L1/L2:ChainFollower"}]}]},
  {"id": "balls", "name": "Balls"},
  {"id": "holder", "name": "Holder", "position": [1, 1, 0]}
 ],
 "templates": {"ball": {"name": "Ball", "components": [
   {"type": "RigidBody", "mass": 0.02}, {"type": "SphereCollider", "radius": 0.02}, {"type": "SoftBall"}]}}})";

class ContainerSoftBallsTest : public EngineFixture {
 protected:
  void SetUp() override {
    // A load error stops here, since a fatal failure in SetUp keeps the test body from running and
    // the lookups below dereference what Find returns.
    const auto errors = LoadSceneJson(kBagScene);
    ASSERT_TRUE(errors.empty()) << errors[0];
    Step(1);
    bag = scene().Find("Rig/Bag")->GetComponent<ContainerSoftBalls>();
    rig = scene().Find("Rig")->GetComponent<ContainerSoftBallsObject>();
    chain = scene().Find("Rig/L0/L1/L2")->GetComponent<ChainFollower>();
    // The scene gives the holder no component, so the grip that OnRelease needs is added here.
    grip = &scene().Find("Holder")->AddComponent<GripPoint>();
  }

  // Looks at each ball node's own active flag, not at its parents, and passes over empty entries.
  int ActiveBalls() const {
    int n = 0;
    for (const auto& ball : bag->SoftBalls())
      if (ball && ball->Node().ActiveSelf()) ++n;
    return n;
  }
  // The callback runs when the pour is over, frames after this call returns, so the counter behind
  // `told` must outlive the stepping that follows.
  void Release(int* told) {
    bag->OnRelease(*grip, nullptr, nullptr, [told] { ++*told; });
  }

  ContainerSoftBalls* bag = nullptr;
  ContainerSoftBallsObject* rig = nullptr;
  ChainFollower* chain = nullptr;
  GripPoint* grip = nullptr;
};

TEST_F(ContainerSoftBallsTest, TheBallsAreMadeOnceInactiveUnderTheContainer) {
  ASSERT_EQ(bag->SoftBalls().size(), 10u);
  EXPECT_EQ(ActiveBalls(), 0);
  for (const auto& ball : bag->SoftBalls()) EXPECT_EQ(ball->Node().Parent(), scene().Find("Balls"));
}

TEST_F(ContainerSoftBallsTest, TenBallsPourInBatchesOfThreeThenTheBagSwingsBack) {
  const Vec3 rest = bag->Node().Position();
  bag->OnGrab(*scene().Find("Holder"), nullptr, Vec3::Zero());
  EXPECT_EQ(chain->state, ChainFollower::State::Move);
  EXPECT_FALSE(rig->IsRestPoint());
  log.Clear();
  const RecordedHaptics haptics;
  int told = 0;
  Release(&told);
  // The first batch comes out at once, then one batch per 0.1 s pause.
  EXPECT_EQ(ActiveBalls(), 3);
  const int expected[] = {6, 9, 10};
  for (int batch : expected) {
    StepSeconds(0.1f);
    EXPECT_EQ(ActiveBalls(), batch);
  }
  EXPECT_EQ(told, 1);
  EXPECT_EQ(haptics.LightImpacts(), 3);
  EXPECT_TRUE(bag->IsGoToStart());
  EXPECT_EQ(bag->Node().Parent(), scene().Find("Rig"));
  // Back at rest after the swing: the chain rests and the rig hears of it.
  StepSeconds(1.0f);
  EXPECT_FALSE(bag->IsGoToStart());
  EXPECT_EQ(bag->Node().Position(), rest);
  EXPECT_EQ(chain->state, ChainFollower::State::Rest);
  EXPECT_TRUE(rig->IsRestPoint());
  EXPECT_EQ(bag->movedState(), MovedState::Active);
}

// Let go a unit and more away from where it hangs, the bag swings back in the same time at
// any frame rate: a tenth of the way each 60 fps frame, 23 frames to within 0.1.
TEST_F(ContainerSoftBallsTest, TheBagSwingsBackInTheSameTimeAtAnyFrameRate) {
  for (float dt : {1 / 20.0f, 1 / 30.0f, 1 / 60.0f, 1 / 120.0f}) {
    SCOPED_TRACE(::testing::Message() << "dt " << dt);
    SetUp();
    bag->OnGrab(*scene().Find("Holder"), nullptr, Vec3::Zero());
    bag->Node().SetLocalPosition(Vec3::Zero());
    int told = 0;
    Release(&told);
    float swing = 0;
    for (; told == 0 || bag->IsGoToStart(); swing += dt) {
      if (told == 0) swing = -dt;  // timed from the end of the pour
      Step(1, dt);
      ASSERT_LT(swing, 3.0f) << "the bag never came back";
    }
    EXPECT_NEAR(swing, 23 / 60.0f, dt + 1e-4f);
  }
}

// A ball falls a little heavier than gravity, and as heavy at any frame rate.
TEST_F(ContainerSoftBallsTest, ABallFallsAsFarInASecondAtAnyFrameRate) {
  float dropAt60 = 0;
  for (float dt : {1 / 60.0f, 1 / 20.0f, 1 / 30.0f, 1 / 120.0f}) {
    SCOPED_TRACE(::testing::Message() << "dt " << dt);
    SetUp();
    SceneNode& ball = bag->SoftBalls().front()->Node();
    ball.SetPosition({0, 20, 0});
    ball.SetActive(true);
    StepSeconds(1.0f, dt);
    const float drop = 20 - ball.Position().y;
    if (dt == 1 / 60.0f) dropAt60 = drop;
    EXPECT_GT(drop, 0.5f * 9.81f * 1.1f);
    EXPECT_NEAR(drop, dropAt60, dropAt60 * 0.02f);
  }
}

TEST_F(ContainerSoftBallsTest, ASecondReleaseWithoutAGrabPoursNothing) {
  bag->OnGrab(*scene().Find("Holder"), nullptr, Vec3::Zero());
  int told = 0;
  Release(&told);
  StepSeconds(0.5f);
  // The first pour's balls are switched off by hand, so a count of zero at the end can only mean
  // that the second release poured nothing.
  for (const auto& ball : bag->SoftBalls()) ball->Deactivate();
  Release(&told);
  StepSeconds(0.5f);
  EXPECT_EQ(ActiveBalls(), 0);
  EXPECT_EQ(told, 1);
}

// Through the gripper's own states: every grab re-arms the pour, so each release pours
// and hands the gripper back; without it the gripper would wait in Release for good.
TEST_F(ContainerSoftBallsTest, EachGrabOfTheBagPoursAgainAndFreesTheGripper) {
  for (int pour = 1; pour <= 2; ++pour) {
    SCOPED_TRACE(::testing::Message() << "pour " << pour);
    grip->ReadyToGrab(bag);
    ASSERT_EQ(grip->CurrentObject(), bag);
    grip->SetState(GripPointState::Grab);  // the tap and the approach are the bag's base steps
    StepSeconds(0.3f);
    ASSERT_EQ(grip->state(), GripPointState::Raise);
    for (const auto& ball : bag->SoftBalls()) ball->Deactivate();
    grip->SetState(GripPointState::Release);
    StepSeconds(1.5f);
    EXPECT_EQ(ActiveBalls(), 10);
    EXPECT_EQ(grip->state(), GripPointState::None);
    EXPECT_EQ(grip->CurrentObject(), nullptr);
  }
}

TEST_F(ContainerSoftBallsTest, PouredBallsFallFromTheBagsMouthAndPaintingClearsThem) {
  bag->OnGrab(*scene().Find("Holder"), nullptr, Vec3::Zero());
  // The mouth lies 1/15 of a unit, about 0.067, from the bag's origin against its right axis. It
  // is measured while the bag is still held, before the release sends it back.
  const Vec3 mouth = bag->Node().Position() - bag->Node().Right() / 15.0f;
  int told = 0;
  Release(&told);
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = bag->SoftBalls()[static_cast<std::size_t>(i)]->Node().Position();
    // Both heights are set to zero, so this bounds the sideways scatter alone; the height has its
    // own check on the next line.
    EXPECT_LE(Vec3::Distance({p.x, 0, p.z}, {mouth.x, 0, mouth.z}), 0.075f);
    EXPECT_LE(p.y, mouth.y + 1e-4f);
  }
  Step(2);
  EXPECT_LT(bag->SoftBalls()[0]->Node().Position().y, mouth.y);
  bag->OnChangeStateLevel(ControllerScene::Stage::PaintingBox, true);
  EXPECT_EQ(ActiveBalls(), 0);
}

TEST_F(ContainerSoftBallsTest, TheRigRisesForClosingOnlyOnceTheBagIsBackAtRest) {
  StepSeconds(4.5f);  // the move of construction
  const Vec3 start = rig->Node().Position();
  bag->OnGrab(*scene().Find("Holder"), nullptr, Vec3::Zero());
  // The rig is told to leave while the bag is in the hand, so the request has to stay pending
  // until the bag is home.
  rig->Disable();
  StepSeconds(1.0f);
  EXPECT_EQ(rig->Node().Position(), start) << "the rig must wait while the bag is held";
  int told = 0;
  Release(&told);
  // Covers the whole chain: about 0.3 s of pouring and up to 1 s of swinging, as timed in the
  // pouring test, which leaves some 4 s for the rise of 5 units.
  StepSeconds(5.5f);
  EXPECT_EQ(rig->Node().Position(), start + Vec3(0, 5, 0));
}

// Derives from EngineFixture directly, so the valid bag scene is not loaded before the faulty one.
class ContainerSoftBallsLoadTest : public EngineFixture {};

TEST_F(ContainerSoftBallsLoadTest, ABagWithoutABallTemplateIsALoadErrorNamingTheField) {
  const auto errors = LoadSceneJson(R"({"nodes": [
    {"name": "Bag", "components": [{"type": "ContainerSoftBalls", "countPull": 3}]}]})");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("<json>: /nodes/0/components/0/softBall"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("ball template"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace rg::test
