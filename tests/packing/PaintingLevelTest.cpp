#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/ProgramRunner.h"
#include "packing/BoxForward.h"
#include "packing/PackingLevel.h"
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
  }
}

class PaintingLevel : public PackingLevel {
 protected:
  PaintingLevel() { levelFile = "levels/packing2.json"; }
  float Yaw() const { return box->Node().Rotation().EulerAngles().y; }
};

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
