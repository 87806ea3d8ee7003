#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/AllTypes.h"
#include "app/StateHash.h"
#include "autoplay/Autoplayer.h"
#include "fixtures/ParamNames.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageChannel.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"
#include "platform/widgets/Canvas.h"

namespace rg::test {
namespace {

constexpr int kFrames = 1200;
constexpr float kDt = 1.0f / 60.0f;

// What a level reaches in kFrames frames: its state and the stage news its engine told.
struct LevelOutcome {
  std::uint64_t hash = 0;
  std::vector<std::string> heard;
};

// A level of the build list in an engine of its own, seeded and sized as a headless run,
// played by the bot, with what its stage channel tells written down.
class LevelInEngine {
 public:
  LevelInEngine(const std::shared_ptr<const Project>& project, int level)
      : db_(std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers())) {
    Random::Seed(1);
    Input::Queue().SetScreenSize({540, 960});
    Canvas::SetScreenSize({540, 960});
    UseBuildList(engine_, project, db_);
    StageChannel& stages = StageChannel::Of(engine_);
    stages.onStageEntered += [this](Stage stage) { heard_.push_back("enter " + ControllerScene::StageName(stage)); };
    stages.onStageComplete += [this](SceneNode& by) { heard_.push_back("report by " + by.Name()); };
    loaded_ = engine_.LoadSceneNow(level);
    Input::AddSource(bot_);
  }

  bool Loaded() const { return loaded_; }
  void Frame() { engine_.Frame(kDt); }
  LevelOutcome Outcome() { return {app::StateHash(engine_.ActiveScene()), heard_}; }

 private:
  std::shared_ptr<AssetDatabase> db_;
  Engine engine_;
  bool loaded_ = false;
  std::vector<std::string> heard_;
  std::shared_ptr<Autoplayer> bot_ = std::make_shared<Autoplayer>(engine_, 1, 600.0);
};

std::shared_ptr<const Project> LoadProject() {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto loaded = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  return loaded ? std::make_shared<const Project>(std::move(*loaded)) : nullptr;
}

LevelOutcome PlayAlone(const std::shared_ptr<const Project>& project, int level) {
  Services::Reset();
  LevelInEngine run(project, level);
  EXPECT_TRUE(run.Loaded());
  for (int i = 0; i < kFrames; ++i) run.Frame();
  return run.Outcome();
}

// Two build indices played side by side.
struct LevelPair {
  int first;
  int second;
};

void PrintTo(const LevelPair& pair, std::ostream* os) { *os << "levels " << pair.first << " and " << pair.second; }

class EnginesSideBySideTest : public ::testing::TestWithParam<LevelPair> {
 protected:
  EnginesSideBySideTest() { Services::Reset(); }
  ~EnginesSideBySideTest() override { Services::Reset(); }

  LogCapture log;
};

// Two engines in one process, their frames interleaved, each reach the state they reach alone
// and hear the stages of their own level only.
TEST_P(EnginesSideBySideTest, EachLevelReachesTheStateItReachesAlone) {
  const auto project = LoadProject();
  ASSERT_NE(project, nullptr);
  const auto [first, second] = GetParam();
  const LevelOutcome firstAlone = PlayAlone(project, first);
  const LevelOutcome secondAlone = PlayAlone(project, second);
  ASSERT_FALSE(firstAlone.heard.empty());

  Services::Reset();
  LevelInEngine a(project, first);
  LevelInEngine b(project, second);
  ASSERT_TRUE(a.Loaded() && b.Loaded());
  for (int i = 0; i < kFrames; ++i) {
    a.Frame();
    b.Frame();
  }
  const LevelOutcome firstBeside = a.Outcome();
  const LevelOutcome secondBeside = b.Outcome();
  EXPECT_EQ(firstBeside.hash, firstAlone.hash);
  EXPECT_EQ(secondBeside.hash, secondAlone.hash);
  EXPECT_EQ(firstBeside.heard, firstAlone.heard);
  EXPECT_EQ(secondBeside.heard, secondAlone.heard);
}

INSTANTIATE_TEST_SUITE_P(LevelPairs, EnginesSideBySideTest, ::testing::Values(LevelPair{1, 4}, LevelPair{2, 2}),
                         ReadableParamName());

}  // namespace
}  // namespace rg::test
