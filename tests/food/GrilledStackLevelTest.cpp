#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRunner.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

const std::string kLevel = std::string(ROBOGRIP_SOURCE_DIR) + "/content/levels/grilled_stack.json";

// The grilled stack played by the bot for many seeds. The cutlet lies on the plate and the
// idle gripper hovers over it high enough that its own trigger never offers the cutlet and
// the burner's cast starts outside it: the cutlet is toasted (one completion) and the stage
// ends. Then a five-slice stack takes five taps over the dish, and the top bun closes it.
TEST(GrilledStackLevelTest, TheBotFriesTheCutletAndLaysTheStackForSeedsOneToTwenty) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProgramResult played = AutoplaySeed(kLevel, seed);
    ASSERT_EQ(played.exit, 0) << played.output;
    EXPECT_THAT(played.output, HasSubstr("stage: Finish"));
    EXPECT_EQ(CountLines(played.output, "StageComplete"), 1) << "the cutlet reports its toasting once";
    EXPECT_EQ(CountLines(played.output, "TryStartReleaseAction"), 5) << "one tap per slice of the stack";
    for (const char* stage : {"FryCutlet", "PutStackSalamiOnPlate", "PutTopBunOnPlate"})
      EXPECT_THAT(played.output, HasSubstr(std::string("stage: ") + stage));
  }
}

}  // namespace
}  // namespace rg::test
