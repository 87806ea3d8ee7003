#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"
#include "ui/FirstPlayHint.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kHintLine = "hint: drag the stick, then tap the button";

// A headless command on build index `level` keeping its settings in `data`.
ProgramResult RunWithData(const std::string& command, int level, const TempDir& data) {
  return RunRobogrip(command + " --level " + std::to_string(level) + " --data " + ShellQuote(data.Path().string()));
}

std::string SettingsText(const TempDir& data) {
  std::ifstream in(data.Path() / "settings.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first level shows the hint on every play until a grab is made, then never again.
TEST(FirstPlayHintTest, ShowsOnTheFirstLevelUntilTheFirstGrabAndNeverAgain) {
  const TempDir data;
  // Two seconds without a grab: shown, and shown again next time.
  for (int run = 0; run < 2; ++run) {
    const ProgramResult idle = RunWithData("run --frames 120", 0, data);
    ASSERT_EQ(idle.exit, 0) << idle.output;
    EXPECT_EQ(CountLines(idle.output, kHintLine), 1) << "run " << run;
  }
  EXPECT_THAT(SettingsText(data), Not(HasSubstr(FirstPlayHint::kSettingKey)));

  // The bot plays the level: the hint shows until its first grab, which is stored.
  const ProgramResult played = RunWithData("autoplay --seed 1", 0, data);
  ASSERT_EQ(played.exit, 0) << played.output;
  EXPECT_EQ(CountLines(played.output, kHintLine), 1);
  EXPECT_THAT(SettingsText(data), HasSubstr(std::string("\"") + FirstPlayHint::kSettingKey + "\": 1"));

  const ProgramResult after = RunWithData("run --frames 120", 0, data);
  ASSERT_EQ(after.exit, 0) << after.output;
  EXPECT_THAT(after.output, Not(HasSubstr(kHintLine)));
}

// Only the first level of the build list has the hint.
TEST(FirstPlayHintTest, OtherLevelsNeverShowIt) {
  const TempDir data;
  const ProgramResult other = RunWithData("run --frames 120", 1, data);
  ASSERT_EQ(other.exit, 0) << other.output;
  EXPECT_THAT(other.output, Not(HasSubstr(kHintLine)));
}

}  // namespace
}  // namespace rg::test
