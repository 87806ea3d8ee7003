/*
 * Parses replay scripts, which are JSON lists of timed input events, and plays them back through
 * Input. Parse gives either an ordered list of events or messages that name the file, the entry
 * and the field. The player tests wrap a parsed script in a ReplayPlayer and register it as an
 * input source, after which stepping the scene feeds its events to the input queue. The checks
 * then read Input, so the queue's rule of one change per frame shapes the expected results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/SceneFixture.h"
#include "platform/input/ReplayScript.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Parses under a fixed file name and returns the messages. Each bad text that passes through here
// is also checked to yield no events at all, so a script is never half accepted.
std::vector<std::string> ParseErrors(const std::string& text) {
  std::vector<std::string> errors;
  ReplayScript script = ReplayScript::Parse(text, "levels/replay.json", errors);
  if (!errors.empty()) {
    EXPECT_TRUE(script.Events().empty());
  }
  return errors;
}

TEST(ReplayScriptTest, ReadsEveryKindOfEntry) {
  std::vector<std::string> errors;
  ReplayScript s = ReplayScript::Parse(R"([
      {"t": 0.5, "stick": [0, 1]}, {"t": 1, "stick": null}, {"t": 2, "tap": "interact"},
      {"t": 2.2, "tap": "pause"}, {"t": 2.5, "touch": "swipe"}, {"t": 3, "press": [10, 20], "id": 2}, {"t": 3.1, "drag": [12, 20], "id": 2},
      {"t": 3.2, "release": [12, 21], "id": 2}])",
                                       "r.json", errors);
  ASSERT_THAT(errors, ::testing::IsEmpty());
  using K = ReplayEvent::Kind;
  // Both "tap" and "touch" become the Tap kind and differ only in their button, while a null stick
  // becomes StickRelease.
  std::vector<K> kinds;
  for (const auto& e : s.Events()) kinds.push_back(e.kind);
  EXPECT_THAT(kinds, ElementsAre(K::Stick, K::StickRelease, K::Tap, K::Tap, K::Tap, K::Press, K::Drag, K::Release));
  EXPECT_EQ(s.Events()[0].value, Vec2(0, 1));
  EXPECT_EQ(s.Events()[2].button, Input::kInteract);
  EXPECT_EQ(s.Events()[3].button, Input::kPause);
  EXPECT_EQ(s.Events()[4].button, Input::kSwipe);
  EXPECT_EQ(s.Events()[5].pointerId, 2);
  EXPECT_EQ(s.Events()[7].value, Vec2(12, 21));
  EXPECT_DOUBLE_EQ(s.Events()[6].t, 3.1);
}

TEST(ReplayScriptTest, MalformedEntriesNameTheFileTheEntryAndTheField) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Pointer entries are checked against the state left by the entries before them. In the last row
  // the press uses id 1 and the release names no id, which means pointer 0, and that one was never
  // pressed.
  const Case cases[] = {
      {R"({"t": 1})", "levels/replay.json: expected a list of events"},
      {R"([{"t": 1, "tap": "interact"},)", "levels/replay.json: not valid JSON"},
      {R"([5])", "levels/replay.json: entry 0: expected an object"},
      {R"([{"tap": "interact"}])", "levels/replay.json: entry 0, \"t\": missing"},
      {R"([{"t": -1, "tap": "interact"}])", "entry 0, \"t\": expected a time in seconds (a number >= 0), got -1"},
      {R"([{"t": "soon", "tap": "interact"}])", "entry 0, \"t\": expected a time in seconds"},
      {R"([{"t": 2, "tap": "interact"}, {"t": 1, "tap": "interact"}])",
       "entry 1, \"t\": 1 is earlier than the entry before it (2)"},
      {R"([{"t": 1}])", "entry 0: no action"},
      {R"([{"t": 1, "stick": [0, 2]}])", "entry 0, \"stick\": expected a direction [x, y] with x and y in -1..1"},
      {R"([{"t": 1, "stick": "up"}])", "entry 0, \"stick\": expected a direction"},
      {R"([{"t": 1, "stickRelease": true}])", "entry 0, \"stickRelease\": unknown field"},
      {R"([{"t": 1, "tap": "jump"}])", "entry 0, \"tap\": expected \"interact\", \"pause\", got \"jump\""},
      {R"([{"t": 1, "touch": "interact"}])", "entry 0, \"touch\": expected \"swipe\""},
      {R"([{"t": 1, "tap": "interact", "stick": [0, 0]}])", "a second action besides"},
      {R"([{"t": 1, "press": [1]}])", "entry 0, \"press\": expected a screen point [x, y] in pixels, got [1]"},
      {R"([{"t": 1, "press": [1, 2], "id": -1}])", "entry 0, \"id\": expected a pointer id 0..1000"},
      {R"([{"t": 1, "tap": "interact", "id": 1}])", "entry 0, \"id\": only pointer entries"},
      {R"([{"t": 1, "press": [1, 2]}, {"t": 2, "press": [1, 2]}])",
       "entry 1, \"press\": pointer 0 is already down (pressed at entry 0)"},
      {R"([{"t": 1, "drag": [1, 2]}])", "entry 0, \"drag\": pointer 0 is not down"},
      {R"([{"t": 1, "press": [1, 2], "id": 1}, {"t": 2, "release": [1, 2]}])",
       "entry 1, \"release\": pointer 0 is not down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto errors = ParseErrors(c.text);
    // One fault must give exactly one message, without follow-up errors from the same entry.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(c.message));
    EXPECT_THAT(errors[0], HasSubstr("levels/replay.json"));
  }
}

TEST(ReplayScriptTest, ReportsEveryBadEntryAndAMissingFile) {
  // The good entry in the middle shows that checking goes on after a bad one. Entry 2 fails
  // because no entry pressed pointer 0 before the drag.
  auto errors = ParseErrors(R"([{"t": 1, "tap": "x"}, {"t": 2, "tap": "interact"}, {"t": 3, "drag": [0, 0]}])");
  EXPECT_THAT(errors, ElementsAre(HasSubstr("entry 0"), HasSubstr("entry 2")));

  std::vector<std::string> missing;
  // The returned script is dropped, as only the message matters here.
  ReplayScript::Load("/nonexistent/replay.json", missing);
  EXPECT_THAT(missing, ElementsAre("/nonexistent/replay.json: cannot read the file: no such file"));
}

TEST(ReplayScriptTest, HostileTextIsRefusedWithAMessageNotACrash) {
  // The brackets are balanced, so only the depth can be the ground for refusal. A parser that
  // recursed once per level could run out of stack on such text.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  struct Case {
    std::string text;
    const char* message;
  };
  // The number 1e999 is well-formed JSON but too large for a double, and the last row repeats a
  // key within one object.
  const Case cases[] = {
      {R"([{"t": 1e999, "tap": "interact"}])", "line 1, column"},
      {R"([{"t": 1, "stick": [1e999, 0]}])", "not valid JSON"},
      {"[{\"t\": 1, \"stick\": " + deep + "}]", "nest"},
      {deep, "nest"},
      {R"([{"t": 1, "tap": "interact", "t": 2}])", "twice"},
  };
  for (const auto& c : cases) {
    // Cut short, or a failure would print up to 120,000 brackets.
    SCOPED_TRACE(c.text.substr(0, 40));
    auto errors = ParseErrors(c.text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("levels/replay.json: not valid JSON"));
    EXPECT_THAT(errors[0], HasSubstr(c.message));
    // Keeps a message from quoting the whole input back.
    EXPECT_LT(errors[0].size(), 300u) << "one short line";
  }
}

TEST(ReplayScriptTest, AScriptLongerThanTheListLimitIsRefusedNamingTheFile) {
  std::string text = "[";
  // Counting from 0 up to and including 65536 gives 65537 entries, one over the limit. None of
  // them has an action, yet a single message is expected, so the length must be checked before the
  // entries are.
  for (int i = 0; i <= 65536; ++i) text += i ? ",{\"t\":0}" : "{\"t\":0}";
  text += "]";
  EXPECT_THAT(ParseErrors(text),
              ElementsAre(::testing::AllOf(HasSubstr("levels/replay.json"), HasSubstr("65537 entries"),
                                           HasSubstr("limit of 65536"))));
}

// Keeps a shared pointer to the player so that a test can ask it whether it has finished while
// Input polls it.
class ReplayPlayerTest : public SceneFixture {
 protected:
  void Play(const std::string& text) {
    std::vector<std::string> errors;
    auto script = ReplayScript::Parse(text, "test", errors);
    // A script with errors stops here, before a player is made or registered.
    ASSERT_THAT(errors, ::testing::IsEmpty());
    player = std::make_shared<ReplayPlayer>(std::move(script));
    Input::AddSource(player);
  }
  std::shared_ptr<ReplayPlayer> player;
};

TEST_F(ReplayPlayerTest, EventsApplyOnTheFirstFrameWhoseTimeReachesThem) {
  // The press and the release share the time 0.5 and so reach the queue in the same frame; the
  // queue then spreads them over two. The stick release at 0.35 falls between two frames and has
  // to wait for the later one.
  Play(R"([{"t": 0, "stick": [1, 0]}, {"t": 0.3, "tap": "interact"}, {"t": 0.35, "stick": null},
           {"t": 0.5, "press": [40, 50]}, {"t": 0.5, "release": [40, 60]}])");
  struct Frame {
    bool stickHeld, interactDown, interactUp;
    int touches;
  };
  // Frames at t = 0, 0.1, ..., 0.7.
  const Frame frames[] = {
      {true, false, false, 0},  {true, false, false, 0},
      {true, false, false, 0},  {true, true, false, 0},  // 0.3: the tap goes down
      {false, false, true, 0},                           // 0.4: reaches 0.35 (stick released) and the tap comes up
      {false, false, false, 1},                          // 0.5: pressed
      {false, false, false, 1},                          // 0.6: the release queued with the press ends the touch
      {false, false, false, 0},
  };
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i);
    Step(1, 0.1f);
    EXPECT_EQ(Input::AxisHeld(Input::kStick), frames[i].stickHeld);
    EXPECT_EQ(Input::GetButtonDown(Input::kInteract), frames[i].interactDown);
    EXPECT_EQ(Input::GetButtonUp(Input::kInteract), frames[i].interactUp);
    EXPECT_EQ(Input::TouchCount(), frames[i].touches);
  }
  // The last events are due at 0.5, so by the frame at 0.7 nothing is left to hand out.
  EXPECT_TRUE(player->Finished());
  EXPECT_EQ(Input::PointerPosition(), Vec2(40, 60));
}

TEST_F(ReplayPlayerTest, TimesCountFromTheFirstFramePolled) {
  // If times counted from the start of the scene, 0.2 would already have passed and the stick
  // would be held on the first frame after Play.
  Step(10, 0.1f);  // one second before the replay is attached
  Play(R"([{"t": 0.2, "stick": [0, -1]}])");
  // These two frames are 0 and 0.1 on the player's own clock; the third one reaches 0.2.
  Step(2, 0.1f);
  EXPECT_FALSE(Input::AxisHeld(Input::kStick));
  Step(1, 0.1f);
  EXPECT_EQ(Input::GetAxis(Input::kStick), Vec2(0, -1));
}

TEST(ReplayScriptFileTest, LoadsAFileFromDisk) {
  auto path = std::filesystem::temp_directory_path() / "robogrip_replay_test.json";
  // The temporary stream closes at the end of this statement, which flushes the text before Load
  // opens the file.
  std::ofstream(path) << R"([{"t": 1.5, "tap": "interact"}])";
  std::vector<std::string> errors;
  ReplayScript s = ReplayScript::Load(path.string(), errors);
  // Removed before the checks, so a failed assertion leaves no file behind.
  std::filesystem::remove(path);
  EXPECT_THAT(errors, ::testing::IsEmpty());
  ASSERT_EQ(s.Events().size(), 1u);
  EXPECT_DOUBLE_EQ(s.Events()[0].t, 1.5);
}

}  // namespace
}  // namespace rg::test
