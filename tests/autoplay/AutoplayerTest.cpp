#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/AllTypes.h"
#include "autoplay/Autoplayer.h"
#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "fixtures/TempDir.h"
#include "level_flow/StageChannel.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "ui/DebugMode.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using Stage = ControllerScene::Stage;
using ::testing::ElementsAre;

// The sample level (stages None, FillingBox, ClosingBox, PaintingBox, Finish) with its goal
// list switched off, so that the stage plans play it, loaded into an engine of its own.
class AutoplayerTest : public ::testing::Test {
 protected:
  AutoplayerTest() {
    fs::copy(fs::path(ROBOGRIP_SOURCE_DIR) / "content", dir_.Path() / "content", fs::copy_options::recursive);
    const fs::path level = dir_.Path() / "content/levels/sample.json";
    std::ifstream in(level);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const std::string list = R"("name": "AutoplayGoals",)";
    // The entry must be spelled exactly like this in the level file: if find fails it gives npos,
    // and replace then throws std::out_of_range, so a reformatted level stops the setup instead of
    // playing with its goals on.
    json.replace(json.find(list), list.size(), R"("name": "AutoplayGoals", "active": false,)");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the project is loaded.
    std::ofstream(level) << json;

    app::RegisterAllTypes();
    ContentErrors errors;
    auto project = Project::Load((dir_.Path() / "content").string(), errors);
    // A fatal gtest assertion cannot be used in a constructor; throwing keeps the test body from
    // running on a half-built fixture.
    if (!project) throw std::runtime_error("the content copy does not load");
    project_ = std::make_shared<const Project>(std::move(*project));
    Services::Reset();
    StoredSettings::Instance().SetInt(DebugMode::kSettingKey, 1);  // the plans press the stage buttons
    Random::Seed(0);
    db_ = std::make_shared<AssetDatabase>(dir_.Path() / "content", project_->Layers());
    UseBuildList(engine_, project_, db_);
  }
  ~AutoplayerTest() override {
    // Covers all three stages whatever the test registered; the second test has no plan for
    // PaintingBox. A plan left behind would be used by the next test.
    for (Stage stage : {Stage::FillingBox, Stage::ClosingBox, Stage::PaintingBox}) StagePlans::Unregister(stage);
    Services::Reset();
  }

  // Plays until the bot is done or stuck; the bot's own lines, in order.
  std::vector<std::string> Play(std::uint64_t seed = 1) {
    ActionToken token = StageChannel::Of(engine_).onStageEntered += [this](Stage stage) { stages.push_back(stage); };
    ContentErrors errors;
    LoadedScene loaded;
    if (!SceneLoader::LoadFile(*db_, "levels/sample.json", loaded, errors)) return {"the sample does not load"};
    engine_.SetScene(SceneLoader::MakeScene(std::move(loaded), "sample", -1));
    auto bot = std::make_shared<Autoplayer>(engine_, seed, 120.0);
    Input::AddSource(bot);
    for (int i = 0; i < 20'000 && bot->GetOutcome() == Autoplayer::Outcome::Playing; ++i) engine_.Frame(1.0f / 60.0f);
    outcome = bot->GetOutcome();
    StageChannel::Of(engine_).onStageEntered -= token;
    std::vector<std::string> lines;
    for (const std::string& line : log_.Texts())
      if (line.rfind("autoplay: ", 0) == 0 || line.rfind("result: ", 0) == 0)
        lines.push_back(line.substr(0, line.find(" at t=")));
    return lines;
  }

  // A plan that steps the level on with the HUD's next-stage button.
  static GoalList PressNextStage(Bot& bot) {
    GoalList goals;
    // The button is looked up when the plan is built, so the bot must already have the scene.
    goals.push_back(std::make_unique<PressButton>(Ref<SceneNode>(bot.GetScene().Find("Hud/Group/NextStage"))));
    return goals;
  }

  Autoplayer::Outcome outcome = Autoplayer::Outcome::Playing;
  std::vector<Stage> stages;  // entered, in order

 private:
  TempDir dir_;
  LogCapture log_;
  std::shared_ptr<const Project> project_;
  std::shared_ptr<AssetDatabase> db_;
  // Declared last and so destroyed first, while the database, the project and the content folder
  // still exist.
  Engine engine_;
};

TEST_F(AutoplayerTest, EachStageIsPlayedByItsPlanBuiltWhenTheStageBegins) {
  for (Stage stage : {Stage::FillingBox, Stage::ClosingBox, Stage::PaintingBox})
    StagePlans::Register(stage, &PressNextStage);
  const auto lines = Play();
  // The sample has neither a box nor a dish: nothing is wrong with its result.
  EXPECT_EQ(outcome, Autoplayer::Outcome::Finished);
  EXPECT_THAT(lines, ElementsAre("autoplay: press NextStage done", "autoplay: press NextStage done",
                                 "autoplay: press NextStage done", "result: ok"));
  EXPECT_EQ(stages, (std::vector<Stage>{Stage::FillingBox, Stage::ClosingBox, Stage::PaintingBox, Stage::Finish}));
}

// A goal that cannot go on makes the bot build the stage's plan again from the scene.
TEST_F(AutoplayerTest, AGoalThatCannotGoOnMakesTheBotPlanTheStageAgain) {
  static int plans = 0;
  plans = 0;
  StagePlans::Register(Stage::FillingBox, [](Bot& bot) {
    GoalList goals;
    if (++plans == 1)
      goals.push_back(std::make_unique<GrabObject>(Ref<SceneNode>()));
    else
      goals = PressNextStage(bot);
    return goals;
  });
  for (Stage stage : {Stage::ClosingBox, Stage::PaintingBox}) StagePlans::Register(stage, &PressNextStage);
  const auto lines = Play();
  EXPECT_EQ(plans, 2);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "autoplay: replans: FillingBox: grab (gone): the object is gone");
  EXPECT_EQ(stages, (std::vector<Stage>{Stage::FillingBox, Stage::ClosingBox, Stage::PaintingBox, Stage::Finish}));
}

// One that keeps failing, plan after plan, leaves the bot stuck instead of trying for ever.
TEST_F(AutoplayerTest, AGoalThatFailsAfterEveryPlanIsStuck) {
  StagePlans::Register(Stage::FillingBox, [](Bot&) {
    GoalList goals;
    goals.push_back(std::make_unique<GrabObject>(Ref<SceneNode>()));
    return goals;
  });
  const auto lines = Play();
  EXPECT_EQ(outcome, Autoplayer::Outcome::Stuck);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "autoplay: stuck: FillingBox: grab (gone): the object is gone");
}

// The ClosingBox plan only holds still for half a second, so its goals run out while the stage
// goes on. The 30 s wait before the bot gives up fits well within the frame cap of Play.
TEST_F(AutoplayerTest, AStageWhosePlanIsDoneButThatDoesNotEndIsStuck) {
  StagePlans::Register(Stage::FillingBox, &PressNextStage);
  StagePlans::Register(Stage::ClosingBox, [](Bot&) {
    GoalList goals;
    goals.push_back(std::make_unique<HoldStill>(0.5f));
    return goals;
  });
  const auto lines = Play();
  EXPECT_EQ(outcome, Autoplayer::Outcome::Stuck);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "autoplay: stuck: ClosingBox: (plan done): the stage did not end within 30.00 s of its last goal");
}

}  // namespace
}  // namespace rg::test
