#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRunner.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

const std::string kLevel = std::string(ROBOGRIP_SOURCE_DIR) + "/content/levels/pizza_salami.json";

// The salami pizza played by the bot: the salami is placed and sliced on the board, a slice
// goes onto the pizza, cheese is grated over it, and the idle gripper's burner, hovering above
// the pizza out of reach of its own trigger, toasts the base and its three olives. Each part
// reports once, the pizza counts them to four, and the level ends.
TEST(PizzaLevelTest, TheBotSlicesTheSalamiAndBakesThePizzaForSeedsOneToTwenty) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProgramResult played = AutoplaySeed(kLevel, seed);
    ASSERT_EQ(played.exit, 0) << played.output;
    for (const char* stage :
         {"PlaceSalamiOnBoard", "SliceSalami", "PutSliceSalamiOnPlate", "GrateCheese", "FryPizza", "Finish"})
      EXPECT_THAT(played.output, HasSubstr(std::string("stage: ") + stage));
    EXPECT_EQ(CountLines(played.output, "StageComplete"), 4) << "the base and three olives, once each";
    EXPECT_EQ(CountLines(played.output, "4 из 4"), 1);
  }
}

}  // namespace
}  // namespace rg::test
