/*
 * Feeds input scripts to the run command and reads the result from its exit code, event lines and
 * state hash. Scripts the JSON reader cannot accept must end in an ordinary error, and pause taps
 * must stop the game while the frame count goes on. The frames step by 1/60 s from t=0 at frame 1,
 * so time t falls on frame 60t + 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ReplayInputTest, AHostileScriptEndsTheRunWithExitTwoAndAMessage) {
  TempDir dir;
  // The brackets balance, so depth is the one thing wrong with this script. A crash of the program
  // would show as an exit code of 128 plus the signal number, not as 2.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  struct Case {
    const char* file;
    std::string text;
    const char* message;
  };
  // 1e999 is well-formed JSON but too large for a double, and the reader reports it as invalid.
  const Case cases[] = {
      {"huge.json", R"([{"t": 1e999, "tap": "interact"}])", "huge.json: not valid JSON: line 1"},
      {"deep.json", "[{\"t\": 1, \"stick\": " + deep + "}]", "deep.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    dir.Write(c.file, c.text);
    ProgramResult r = RunRobogrip("run --level 0 --frames 1 --input " + ShellQuote((dir.Path() / c.file).string()));
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr(c.message));
    EXPECT_THAT(r.output, Not(HasSubstr("internal error")));
  }
}

// The hash line of a run's output, or "" when it printed none.
std::string HashOf(const std::string& output) {
  std::smatch m;
  // The empty result makes two runs without a hash compare equal, so a caller comparing hashes
  // must first check that one is not empty.
  return std::regex_search(output, m, std::regex("hash: ([0-9a-f]{16})")) ? m[1].str() : "";
}

// GoogleTest builds a new fixture for each test, so tests do not share the folder. Within a test
// each Run overwrites script.json, which works because the previous program has ended by the time
// Run returns.
class PauseReplayTest : public ::testing::Test {
 protected:
  ProgramResult Run(const std::string& script, int frames, const std::string& options = "--events --hash") {
    dir_.Write("script.json", script);
    return RunRobogrip("run --scene " + ShellQuote(std::string(ROBOGRIP_CONTENT_DIR) + "/levels/sandbox.json") +
                       " --frames " + std::to_string(frames) + " " + options + " --input " +
                       ShellQuote((dir_.Path() / "script.json").string()));
  }

 private:
  TempDir dir_;
};

TEST_F(PauseReplayTest, APauseTapAndTheNextHoldTheGameForTheFramesBetweenThem) {
  // Frame 121 (t=2) pauses after running whole and the paused frames 122..181 resume at
  // t=3: the game then goes on 60 frames behind the clock. A pause of the same length at
  // another moment, the arm on its way all the while, ends in the same state.
  const ProgramResult early =
      Run(R"([{"t": 0.5, "stick": [1, 0]}, {"t": 2.0, "tap": "pause"}, {"t": 3.0, "tap": "pause"}])", 300);
  ASSERT_EQ(early.exit, 0) << early.output;
  EXPECT_EQ(CountLines(early.output, "event: frame 121 t=2.000 paused"), 1) << early.output;
  EXPECT_EQ(CountLines(early.output, "event: frame 181 t=3.000 resumed"), 1) << early.output;
  EXPECT_THAT(early.output, HasSubstr("end: frame 300 t=4.983"));
  // Paused for 60 frames again, now 152 to 211, so both games advance 240 of the 300 frames.
  const ProgramResult late =
      Run(R"([{"t": 0.5, "stick": [1, 0]}, {"t": 2.5, "tap": "pause"}, {"t": 3.5, "tap": "pause"}])", 300);
  ASSERT_EQ(late.exit, 0) << late.output;
  // Guards the next comparison, which two missing hashes would pass.
  EXPECT_NE(HashOf(early.output), "");
  EXPECT_EQ(HashOf(early.output), HashOf(late.output));
  // From t=2.0 to 3.5 the pause holds 90 frames, so the game advances 210 and must end in another
  // state.
  const ProgramResult longer =
      Run(R"([{"t": 0.5, "stick": [1, 0]}, {"t": 2.0, "tap": "pause"}, {"t": 3.5, "tap": "pause"}])", 300);
  EXPECT_NE(HashOf(longer.output), HashOf(early.output)) << "a longer pause leaves the game further behind";
}

TEST_F(PauseReplayTest, PauseTapsAtAwkwardTimesArePlayedInTurn) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> events;
  };
  // A tap that finds another in its frame waits two frames: three at t=0.5 land on frames 31, 33
  // and 35, the last at 34/60 = 0.567 s.
  const Case cases[] = {
      {"at the first frame, before the level has begun",
       R"([{"t": 0, "tap": "pause"}])",
       {"event: frame 1 t=0.000 paused"}},
      {"twice in one frame: the second comes two frames later",
       R"([{"t": 1.0, "tap": "pause"}, {"t": 1.0, "tap": "pause"}])",
       {"event: frame 61 t=1.000 paused", "event: frame 63 t=1.033 resumed"}},
      {"three times",
       R"([{"t": 0.5, "tap": "pause"}, {"t": 0.5, "tap": "pause"}, {"t": 0.5, "tap": "pause"}])",
       {"event: frame 31 t=0.500 paused", "event: frame 33 t=0.533 resumed", "event: frame 35 t=0.567 paused"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult r = Run(c.script, 90, "--events");
    EXPECT_EQ(r.exit, 0) << r.output;
    // Each listed line must occur exactly once; event lines that are not listed do not fail the
    // case.
    for (const std::string& line : c.events) EXPECT_EQ(CountLines(r.output, line), 1) << line << "\n" << r.output;
    EXPECT_THAT(r.output, HasSubstr("end: frame 90"));
  }
}

TEST(RunEventsTest, TheTaskTheLabelShowsIsAnEvent) {
  const ProgramResult r = RunRobogrip("run --level 0 --frames 120 --events --lang en");
  ASSERT_EQ(r.exit, 0) << r.output;
  std::smatch m;
  // The first task event is the one examined, its text being the second group. The language is
  // fixed by --lang en because that text is compared in English.
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex("event: frame (\\d+) t=[0-9.]+ task \"([^\"]*)\"")))
      << r.output;
  EXPECT_THAT(m[2].str(), HasSubstr("Fill the box"));
}

}  // namespace
}  // namespace rg::test
