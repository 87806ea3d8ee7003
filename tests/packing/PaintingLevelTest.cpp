#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/ProgramRunner.h"
#include "hand/ControllerHand.h"
#include "packing/BoxForward.h"
#include "packing/ControllerPaint.h"
#include "packing/PackedBoxFault.h"
#include "packing/PackingLevel.h"
#include "packing/ScotchObject.h"
#include "packing/TapeStrip.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

const std::string kLevel = std::string(ROBOGRIP_SOURCE_DIR) + "/content/levels/packing2.json";

// Under the sanitizers a run takes several times as long: a few seeds there, all twenty in
// the release build.
#ifdef NDEBUG
constexpr int kSeeds = 20;
#else
constexpr int kSeeds = 3;
#endif

std::vector<std::string> Stages(const std::string& output) {
  std::vector<std::string> out;
  const std::regex re("stage: (\\w+)");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str());
  return out;
}

// The bot fills and closes the box, paints half of its visible faces with a can from the
// rack, puts the can back and tapes the seam, whose end reports the stage and finishes the
// level.
TEST(PaintingLevelTest, TheBotPaintsAndTapesTheBoxForManySeeds) {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProgramResult played = AutoplaySeed(kLevel, seed, " --events");
    ASSERT_EQ(played.exit, 0) << played.output;
    EXPECT_EQ(Stages(played.output), (std::vector<std::string>{"FillingBox", "ClosingBox", "PaintingBox", "Finish"}));
    for (const char* goal : {"paint Box with RedCan", "put RedCan back", "grab TapeRoll"})
      EXPECT_THAT(played.output, HasSubstr(std::string("autoplay: ") + goal + " done at t="));
    EXPECT_THAT(played.output, HasSubstr("release RedCan"));
    // The tape's end reports the stage the way every stage end does.
    EXPECT_THAT(played.output, HasSubstr("report PaintingBox by TapeRoll"));
    std::smatch coverage;
    ASSERT_TRUE(std::regex_search(played.output, coverage, std::regex("coverage RedCan ([0-9.]+)"))) << played.output;
    EXPECT_GE(std::atof(coverage[1].str().c_str()), 0.5);
    EXPECT_THAT(played.output, ::testing::Not(HasSubstr("stage report dropped")));
    EXPECT_THAT(played.output, ::testing::Not(HasSubstr("The packed box is not what the level asks")));
  }
}

class PaintingLevel : public PackingLevel {
 protected:
  PaintingLevel() { levelFile = "levels/packing2.json"; }
  float Yaw() const { return box->Node().Rotation().EulerAngles().y; }
  ScotchObject& Roll() { return *scene().FindFirstObjectOfType<ScotchObject>(); }
  ControllerPaint& Paint() { return *scene().FindFirstObjectOfType<ControllerPaint>(); }

  /// Into `PaintingBox` with the wings shut and the cans and the roll in their places.
  void StartPainting() {
    StepUntilStage(Stage::FillingBox);
    ChangeStateLevelUtils::StageComplete(BoxContainer::Instance()->Node());
    StepSeconds(1.1f);  // the box has opened for closing
    ChangeStateLevelUtils::StageComplete(box->Node());
    ASSERT_EQ(CurrentStage(), Stage::PaintingBox);
    StepSeconds(1.6f);
  }
  /// The gripper takes the roll as a player would: offered, faced, tapped, closed.
  void GrabRoll() {
    grip->DropOffer();  // a wing it touched while the box opened for closing
    for (int f = 0; f < 120 && !grip->HasActionInteract(); ++f) {
      grip->ReadyToGrab(&Roll());
      Step();
    }
    ASSERT_TRUE(grip->HasActionInteract()) << "the gripper never faced the roll";
    grip->Interact();
    for (int f = 0; f < 120 && grip->state() != GripPointState::Raise; ++f) Step();
    ASSERT_EQ(grip->state(), GripPointState::Raise);
    ASSERT_EQ(grip->CurrentObject(), &Roll());
    StepSeconds(0.6f);  // the lift back to where the tap was made
  }
  /// Carried into the taping start volume, as the gripper's trigger reports it.
  void IntoTheStartVolume() {
    grip->OnTriggerEnter(*scene().Find("ScotchStart")->GetComponent<Collider>());
    ASSERT_EQ(grip->state(), GripPointState::ReadyToRelease);
    Step();
  }
  void Tap() { ControllerHand::Interact()->Invoke(); }
};

// The roll can be put down at any time, back in its place and still in play, and it does
// not tape a box that is not painted yet: the painting stage cannot end without paint.
TEST_F(PaintingLevel, TheRollGoesBackOnATapAndTapesOnlyAPaintedBox) {
  StartPainting();
  const Vec3 place = Roll().TransformStart()->Position();
  for (bool atTheStart : {false, true}) {
    SCOPED_TRACE(atTheStart ? "tapped at the start volume" : "tapped while carried");
    GrabRoll();
    if (atTheStart) IntoTheStartVolume();
    Tap();
    StepSeconds(1.0f);
    EXPECT_EQ(Roll().scotchingState(), ScotchObject::ScotchingState::None);
    EXPECT_EQ(grip->state(), GripPointState::None);
    EXPECT_EQ(grip->CurrentObject(), nullptr);
    EXPECT_LT(Vec3::Distance(Roll().Node().Position(), place), 1e-3f);
    EXPECT_EQ(Roll().movedState(), MovedState::Active);
    EXPECT_EQ(CurrentStage(), Stage::PaintingBox);
  }
  EXPECT_LT(Paint().BoxCoverage(), Paint().coverageToTape);
  // With no paint asked for, the same tap at the start volume tapes the box and ends the level.
  Paint().coverageToTape = 0;
  GrabRoll();
  IntoTheStartVolume();
  Tap();
  StepSeconds(2.0f);
  EXPECT_EQ(Roll().scotchingState(), ScotchObject::ScotchingState::Scotching);
  EXPECT_EQ(CurrentStage(), Stage::Finish);
}

// The end check names each part of the box that is not yet what the level asks, and the
// level's end finds nothing to name when every stage was played.
TEST_F(PaintingLevel, ThePackedBoxFaultNamesEachPartNotYetRight) {
  StepUntilStage(Stage::FillingBox);
  StepSeconds(2.5f);  // the items are in, the wings open
  const std::string fault = PackedBoxFault(scene());
  for (const char* part : {"the box holds 0 of 3 items", "wing WingLeft is open",
                           "the box is painted 0.000, the level asks 0.400", "the seam is taped 0.000"})
    EXPECT_THAT(fault, HasSubstr(part));
  PackEveryItem();
  StartPainting();
  EXPECT_EQ(PackedBoxFault(scene()), "the box is painted 0.000, the level asks 0.400; the seam is taped 0.000");
  Paint().coverageToTape = 0;
  GrabRoll();
  IntoTheStartVolume();
  Tap();
  StepSeconds(2.0f);
  ASSERT_EQ(CurrentStage(), Stage::Finish);
  EXPECT_EQ(PackedBoxFault(scene()), "");
  EXPECT_EQ(log.Count("The packed box is not what the level asks"), 0);
}

// A drag turns the box by how far the finger went, whatever the frame rate.
TEST_F(PaintingLevel, ADragTurnsTheBoxAsFarAtAnyFrameRate) {
  float turnAt60 = 0;
  for (float dt : {1 / 60.0f, 1 / 20.0f, 1 / 30.0f, 1 / 120.0f}) {
    SCOPED_TRACE(::testing::Message() << "dt " << dt);
    SetUp();
    Input::Queue().SetScreenSize({540, 960});
    StartPainting();
    const float start = Yaw();
    // 270 pixels in 0.3 s, one drag event a frame.
    for (int f = 0; f < static_cast<int>(0.3f / dt + 0.5f); ++f) {
      box->RotateBox({270 * dt / 0.3f, 0});
      Step(1, dt);
    }
    StepSeconds(2.0f, dt);
    const float turn = std::fabs(Mathf::DeltaAngle(start, Yaw()));
    if (dt == 1 / 60.0f) turnAt60 = turn;
    EXPECT_GT(turn, 10.0f);
    EXPECT_NEAR(turn, turnAt60, turnAt60 * 0.05f);
  }
}

// Swipes while the roll tapes leave the box still, so the tape is laid along the whole seam.
TEST_F(PaintingLevel, ASwipeDuringTapingLeavesTheBoxStillAndTheWholeSeamTaped) {
  Input::Queue().SetScreenSize({540, 960});
  StartPainting();
  Paint().coverageToTape = 0;
  GrabRoll();
  IntoTheStartVolume();
  box->RotateBox({270, 0});  // still turning when the tap comes
  Step();
  Tap();
  const float yaw = Yaw();
  for (int f = 0; f < 60; ++f) {
    box->RotateBox({40, 0});
    Step();
  }
  StepSeconds(1.0f);
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(yaw, Yaw())), 0.5f);
  EXPECT_EQ(scene().Find("Box/TapeStrip")->GetComponent<TapeStrip>()->Progress(), 1.0f);
  EXPECT_EQ(CurrentStage(), Stage::Finish);
}

// A drag across the screen spins the box about the vertical while it is painted, and only then.
TEST_F(PaintingLevel, ASwipeSpinsTheBoxOnlyWhileItIsPainted) {
  Input::Queue().SetScreenSize({540, 960});
  StepUntilStage(Stage::FillingBox);
  const float before = Yaw();
  box->RotateBox({270, 0});
  StepSeconds(1.0f);
  EXPECT_NEAR(Yaw(), before, 0.01f) << "filling: no spin";
  ChangeStateLevelUtils::StageComplete(BoxContainer::Instance()->Node());
  ChangeStateLevelUtils::StageComplete(box->Node());
  ASSERT_EQ(CurrentStage(), Stage::PaintingBox);
  StepSeconds(1.5f);  // the wings fold shut
  const Vec3 at = box->Node().Position();
  const float start = Yaw();
  box->RotateBox({270, 0});
  StepSeconds(1.0f);
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(start, Yaw())), 10.0f) << "half the screen's width turns it well round";
  EXPECT_NEAR(Vec3::Distance(box->Node().Position(), at), 0, 1e-4f) << "it turns in place";
  const float turned = Yaw();
  StepSeconds(1.0f);
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(turned, Yaw())), 2.0f) << "and comes to rest";
}

}  // namespace
}  // namespace rg::test
