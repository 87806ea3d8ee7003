#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRunner.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

// The build list's levels, one test each so that they run side by side.
constexpr int kLevels = 11;

class BotEveryLevelTest : public ::testing::TestWithParam<int> {
 protected:
  // Plays the level with `flags` and expects it finished with the right result.
  static void ExpectRightResult(const std::string& flags) {
    const std::string args = "autoplay --level " + std::to_string(GetParam()) + flags;
    SCOPED_TRACE(args);
    const ProgramResult played = RunRobogrip(args);
    EXPECT_EQ(played.exit, 0) << played.output;
    EXPECT_EQ(CountLines(played.output, "result: ok"), 1) << played.output;
  }
};

TEST_P(BotEveryLevelTest, ACarelessPlayerFinishesWithTheRightResult) {
  for (int seed : {1, 2, 3}) ExpectRightResult(" --seed " + std::to_string(seed) + " --chaos " + std::to_string(seed));
}

TEST_P(BotEveryLevelTest, TheBotFinishesWithTheRightResultAtEveryFrameRate) {
  for (const char* dt : {"0.05", "0.0333333", "0.0166667", "0.00833333"}) ExpectRightResult(std::string(" --dt ") + dt);
}

INSTANTIATE_TEST_SUITE_P(BuildList, BotEveryLevelTest, ::testing::Range(0, kLevels),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace rg::test
