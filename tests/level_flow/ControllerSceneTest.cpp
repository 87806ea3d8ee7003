/*
 * Runs whole levels through LevelRig to check the stage controller: when the first stage starts,
 * how the index moves, and what entering Finish awards, stores, logs and shows. Level puts a fresh
 * scene and rig in place, stepping passes the half-second start delay, and Report or the restart
 * control then moves the stage. Settings and analytics live in a folder made for the test, so they
 * outlast a change of level within it. Tests read that folder again to see what a later run would
 * find.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "fixtures/EngineFixture.h"
#include "level_flow/LevelRig.h"
#include "level_flow/StageChannel.h"
#include "platform/services/Services.h"

namespace rg::test {
namespace {

constexpr float kStep = 0.125f;  // exact in binary, so the 0.5 s and 1 s marks fall on frames

/// A level at a chosen build index, with the stored settings and analytics in a folder of
/// its own.
class ControllerSceneTest : public EngineFixture {
 protected:
  ControllerSceneTest() {
    // Named after the running test, so tests do not share stored coins or events; clearing it
    // first removes what an interrupted run may have left.
    dataDir_ = std::filesystem::path(::testing::TempDir()) /
               ("robogrip_flow_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    Services::Configure(dataDir_);
  }
  ~ControllerSceneTest() override {
    // The services are reset before the folder they were configured with is deleted.
    Services::Reset();
    std::filesystem::remove_all(dataDir_);
  }

  // The returned reference lasts until the next call, which replaces the rig. Stored settings are
  // not touched, so several levels in one test build on the same coins and stars.
  LevelRig& Level(const LevelOptions& options, int buildIndex = 0) {
    engine().SetScene(std::make_unique<Scene>("Level", buildIndex));
    rig_ = std::make_unique<LevelRig>(scene(), options);
    return *rig_;
  }

  // One event per line. A file that was never written cannot be opened and gives an empty list.
  std::vector<std::string> AnalyticsLines() const {
    std::ifstream in(dataDir_ / Analytics::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<LevelRig> rig_;
};

TEST_F(ControllerSceneTest, TheFirstStageIsBroadcastHalfASecondIntoTheLevelAndNotBefore) {
  LevelRig& level = Level({{Stage::None, Stage::FillingBox, Stage::ClosingBox, Stage::Finish}, 0, true});
  Step(4, kStep);  // frames at 0 .. 0.375 s
  EXPECT_TRUE(level.listener->heard.empty());
  EXPECT_EQ(level.controller->State(), Stage::None);

  Step(1, kStep);  // 0.5 s
  // Entry 0 is where the level stands at the start, so the first advance goes to entry 1 and None
  // is not broadcast.
  EXPECT_EQ(level.listener->heard, std::vector<Stage>{Stage::FillingBox});
  EXPECT_EQ(level.listener->strict, std::vector<bool>{true});
  EXPECT_EQ(level.controller->State(), Stage::FillingBox);
}

// With a start index of 0 the first advance lands on entry 1. Stepping back gives 0, then -1,
// where the stage is kept, nothing is broadcast and "No more stages" is logged. Further steps back
// log again but leave the index at -1, so after three steps back one step forward is enough to
// enter entry 0.
TEST_F(ControllerSceneTest, StageStepsMoveTheIndexAndSayNoMoreStagesBelowTheFirstEntry) {
  enum Op { Next, Last };
  struct Case {
    const char* name;
    int startIndex;
    std::vector<Op> ops;  // after the first advance
    Stage stage;
    int index;
    int noMoreStages;
    std::vector<Stage> heard;  // after the first advance
  };
  const std::vector<Case> cases = {
      {"back to the entry at 0", 0, {Last}, Stage::None, 0, 0, {Stage::None}},
      {"below 0 keeps the stage", 0, {Last, Last}, Stage::None, -1, 1, {Stage::None}},
      {"then next re-enters entry 0", 0, {Last, Last, Next}, Stage::None, 0, 1, {Stage::None, Stage::None}},
      {"back three times, then next re-enters entry 0",
       0,
       {Last, Last, Last, Next},
       Stage::None,
       0,
       2,
       {Stage::None, Stage::None}},
      {"back past the first entry, then forward twice",
       0,
       {Last, Last, Last, Next, Next},
       Stage::FillingBox,
       1,
       2,
       {Stage::None, Stage::None, Stage::FillingBox}},
      {"forward twice", 0, {Next, Next}, Stage::Finish, 3, 0, {Stage::ClosingBox, Stage::Finish}},
      {"data index -1 starts at entry 0", -1, {}, Stage::None, 0, 0, {}},
      {"data index -1 then back", -1, {Last}, Stage::None, -1, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The messages are counted for one case at a time.
    log.Clear();
    LevelRig& level = Level({{Stage::None, Stage::FillingBox, Stage::ClosingBox, Stage::Finish}, c.startIndex});
    StepSeconds(0.5f, kStep);
    Step(1, kStep);
    std::size_t first = level.listener->heard.size();
    ASSERT_EQ(first, 1u);
    for (Op op : c.ops) op == Next ? level.restart->NextStage() : level.restart->LastStage();
    EXPECT_EQ(level.controller->State(), c.stage);
    EXPECT_EQ(level.controller->CurrentIndexStage(), c.index);
    EXPECT_EQ(log.Count("No more stages"), c.noMoreStages);
    // Skips the broadcast of the first advance, which happened before the listed steps.
    EXPECT_EQ(std::vector<Stage>(level.listener->heard.begin() + 1, level.listener->heard.end()), c.heard);
  }
}

TEST_F(ControllerSceneTest, AdvancingPastTheLastEntryFailsToTheCallerAndKeepsTheStage) {
  LevelRig& level = Level({{Stage::None, Stage::FillingBox}});
  StepSeconds(0.5f, kStep);
  Step(1, kStep);
  ASSERT_EQ(level.controller->State(), Stage::FillingBox);
  EXPECT_THROW(level.restart->NextStage(), std::out_of_range);
  EXPECT_EQ(level.controller->State(), Stage::FillingBox);
  // The index has moved on to 2, one past the last entry, although the stage is still FillingBox.
  EXPECT_EQ(level.controller->CurrentIndexStage(), 2);

  // Through a report from a component's update the engine logs it and the frame goes on.
  struct ReportNow : Component {
    LevelRig* level = nullptr;
    void Update() override {
      // The pointer is cleared before the report goes out, so the component reports once even
      // though the report throws, and one logged error is what the test can expect.
      if (level) std::exchange(level, nullptr)->Report();
    }
  };
  Node("Reporter").AddComponent<ReportNow>().level = &level;
  Step(1, kStep);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(level.controller->State(), Stage::FillingBox);
}

// The award in these cases is 50 * (build index + 1): index 2 adds 150 to 120 and makes 270. In
// the last case 2147483600 + 100 would pass the largest int, so the total stops at INT32_MAX.
TEST_F(ControllerSceneTest, FinishAwardsCoinsOncePersistsThemAndShowsThemOnTheHud) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    int buildIndex;
    std::string shownAtStart;
    int afterFinish;
    bool withCamera;
  };
  const std::vector<Case> cases = {
      {"stored 120 at build index 2", 120, 2, "120", 270, true},
      {"nothing stored, first level, no camera", std::nullopt, 0, "0", 50, false},
      {"a total near the largest holds there", 2'147'483'600, 1, "2147483600", INT32_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Coins and events of the previous case must be gone, or the "nothing stored" case would not
    // start at 0 and the event count would grow.
    std::filesystem::remove_all(dataDir_);
    Services::Configure(dataDir_);
    // Has to come before the level is built, because the HUD shows the stored total from the first
    // frame.
    if (c.stored) StoredSettings::Instance().SetInt("Coins", *c.stored);

    LevelRig& level = Level(
        {{Stage::None, Stage::FillingBox, Stage::ClosingBox, Stage::Finish}, 0, false, c.withCamera}, c.buildIndex);
    Step(1, kStep);
    EXPECT_EQ(level.coins->GetText(), c.shownAtStart);

    StepSeconds(0.5f, kStep);
    level.Report();
    // Two reports are needed: the timed start entered FillingBox, the first report leads to
    // ClosingBox and the second to Finish.
    level.Report();
    ASSERT_EQ(level.controller->State(), Stage::Finish);
    EXPECT_EQ(level.coins->GetText(), std::to_string(c.afterFinish));
    if (level.camera) {
      EXPECT_EQ(level.camera->GetState(), ControllerMoveCamera::State::LookAtFinish);
    }

    // The total is in the settings file, read afresh as the next run would.
    StoredSettings reread(dataDir_);
    EXPECT_EQ(reread.GetInt("Coins"), c.afterFinish);
    std::vector<std::string> events = AnalyticsLines();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"level\":" + std::to_string(c.buildIndex + 1)), std::string::npos);
  }
}

// Limits are inclusive: with 30, 60 and 120, a time of exactly 30 still earns three stars while
// 30.1 earns two, and anything above 120 earns none.
TEST_F(ControllerSceneTest, TheStarsOfAFinishAreTheFastestTimeItMeets) {
  const std::vector<float> times = {30, 60, 120};
  const std::pair<double, int> cases[] = {{0, 3},  {29.9, 3}, {30, 3},    {30.1, 2}, {60, 2},
                                          {61, 1}, {120, 1},  {120.5, 0}, {1e9, 0}};
  for (const auto& [seconds, stars] : cases) EXPECT_EQ(ControllerScene::StarsFor(seconds, times), stars) << seconds;
  EXPECT_EQ(ControllerScene::StarsFor(1, {}), 0) << "a level without star times gives none";
}

// The level's time runs from its start to entering Finish; its stars are stored with the
// coins, and a slower finish later never lowers them.
TEST_F(ControllerSceneTest, FinishShowsTheTimeAndKeepsTheBestStarsWithTheCoins) {
  struct Run {
    float seconds;  // before the last report
    const char* shownTime;
    int storedStars;
  };
  // With limits of 1.5, 3 and 6 s, the first run takes about 2.5 s and earns two stars. The
  // second, over 9 s, earns none, so the stored 2 stays. The third takes about 1 s and raises it
  // to 3.
  const Run runs[] = {{2.0f, "0:02", 2}, {9.0f, "0:09", 2}, {0.5f, "0:01", 3}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.seconds);
    LevelRig& level = Level({{Stage::None, Stage::FillingBox, Stage::Finish}}, 3);
    level.controller->starTimes = {1.5f, 3.0f, 6.0f};
    Text& time = level.root->AddComponent<Text>();
    level.view->timeText = &time;
    // The half second before the first stage is part of the level's time, so it is added to the
    // run's own seconds.
    StepSeconds(0.5f + run.seconds, kStep);
    level.Report();
    ASSERT_EQ(level.controller->State(), Stage::Finish);
    EXPECT_EQ(time.GetText(), run.shownTime);
    StoredSettings reread(dataDir_);
    EXPECT_EQ(reread.GetInt("Stars.3", -1), run.storedStars) << "a scene outside a build list goes by its index";
  }
  // Coins add up over all three finishes, also the one without stars: build index 3 gives 50 * 4 =
  // 200 each time.
  EXPECT_EQ(StoredSettings(dataDir_).GetInt("Coins"), 3 * 200);
}

TEST_F(ControllerSceneTest, TheCompletionViewOpensOneSecondAfterFinishAndSteppingBackAwardsNothing) {
  StoredSettings::Instance().SetInt("Coins", 10);
  // Finish stands in the middle of the list, so the test can step past it and enter it a second
  // time.
  LevelRig& level = Level({{Stage::None, Stage::Finish, Stage::FillingBox}}, 1);
  Step(5, kStep);  // 0.5 s: Finish
  ASSERT_EQ(level.controller->State(), Stage::Finish);
  EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 110);

  // The view is due at 1.5 s, one second after Finish. These seven frames end one frame short of
  // that.
  Step(7, kStep);  // 1.375 s
  EXPECT_FALSE(level.view->Node().ActiveSelf());
  EXPECT_TRUE(level.controls->ActiveSelf());
  Step(1, kStep);  // 1.5 s
  EXPECT_TRUE(level.view->Node().ActiveSelf());
  EXPECT_FALSE(level.controls->ActiveSelf());

  level.restart->NextStage();
  // Enters Finish again. The broadcast is repeated, but the coins and the single analytics event
  // must stay as they were.
  level.restart->LastStage();
  EXPECT_EQ(level.controller->State(), Stage::Finish);
  EXPECT_EQ(level.listener->heard, (std::vector<Stage>{Stage::Finish, Stage::FillingBox, Stage::Finish}));
  EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 110);
  EXPECT_EQ(level.coins->GetText(), "110");
  EXPECT_EQ(AnalyticsLines().size(), 1u);
}

TEST_F(ControllerSceneTest, EveryEnteredStageReachesTheProgramHookBeforeItsBroadcast) {
  std::vector<std::string> journal;
  // Subscribed before the level exists, so the first stage is caught too.
  ActionToken token = StageChannel::Of(engine()).onStageEntered +=
      [&](Stage s) { journal.push_back("entered " + ControllerScene::StageName(s)); };
  LevelRig& level = Level({{Stage::None, Stage::FillingBox, Stage::Finish}});
  level.listener->onStage = [&](Stage s) { journal.push_back("heard " + ControllerScene::StageName(s)); };
  StepSeconds(0.5f, kStep);
  Step(1, kStep);
  level.Report();
  // The handler refers to the local journal, so it is taken off the channel before the test ends.
  StageChannel::Of(engine()).onStageEntered -= token;
  EXPECT_EQ(journal,
            (std::vector<std::string>{"entered FillingBox", "heard FillingBox", "entered Finish", "heard Finish"}));
}

}  // namespace
}  // namespace rg::test
