#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRunner.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

const std::string kLevel = std::string(ROBOGRIP_SOURCE_DIR) + "/content/levels/burger_tomato.json";

// The tomato burger is played to its end by the bot for many seeds: the tomato is placed
// and cut into its five slices, each pushed once as it is cut off, and the burger is built.
TEST(BurgerLevelTest, TheBotFinishesTheTomatoBurgerForSeedsOneToTwenty) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProgramResult played = AutoplaySeed(kLevel, seed);
    ASSERT_EQ(played.exit, 0) << played.output;
    EXPECT_THAT(played.output, HasSubstr("stage: Finish"));
    EXPECT_EQ(CountLines(played.output, "Impulse"), 5) << played.output;
    for (const char* stage :
         {"SliceTomato", "PutDownBunOnPlate", "PutCutlet", "PutSliceTomatoOnPlate", "PutTopBunOnPlate"})
      EXPECT_THAT(played.output, HasSubstr(std::string("stage: ") + stage));
  }
}

}  // namespace
}  // namespace rg::test
