#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <utility>

#include "app/AllTypes.h"
#include "app/StateHash.h"
#include "autoplay/Autoplayer.h"
#include "fixtures/ParamNames.h"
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

// A level of the build list in an engine of its own, seeded and sized as a headless run,
// played by the bot.
class LevelInEngine {
 public:
  LevelInEngine(const std::shared_ptr<const Project>& project, int level)
      : db_(std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers())) {
    Random::Seed(1);
    Input::Queue().SetScreenSize({540, 960});
    Canvas::SetScreenSize({540, 960});
    UseBuildList(engine_, project, db_);
    loaded_ = engine_.LoadSceneNow(level);
    Input::AddSource(bot_);
  }

  bool Loaded() const { return loaded_; }
  void Frame() { engine_.Frame(kDt); }
  std::uint64_t Hash() { return app::StateHash(engine_.ActiveScene()); }

 private:
  std::shared_ptr<AssetDatabase> db_;
  Engine engine_;
  bool loaded_ = false;
  std::shared_ptr<Autoplayer> bot_ = std::make_shared<Autoplayer>(engine_, 1, 600.0);
};

std::shared_ptr<const Project> LoadProject() {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto loaded = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  return loaded ? std::make_shared<const Project>(std::move(*loaded)) : nullptr;
}

std::uint64_t HashAlone(const std::shared_ptr<const Project>& project, int level) {
  Services::Reset();
  LevelInEngine run(project, level);
  EXPECT_TRUE(run.Loaded());
  for (int i = 0; i < kFrames; ++i) run.Frame();
  return run.Hash();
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

// Two engines in one process, their frames interleaved, each reach the state they reach alone.
TEST_P(EnginesSideBySideTest, EachLevelReachesTheStateItReachesAlone) {
  const auto project = LoadProject();
  ASSERT_NE(project, nullptr);
  const auto [first, second] = GetParam();
  const std::uint64_t firstAlone = HashAlone(project, first);
  const std::uint64_t secondAlone = HashAlone(project, second);

  Services::Reset();
  LevelInEngine a(project, first);
  LevelInEngine b(project, second);
  ASSERT_TRUE(a.Loaded() && b.Loaded());
  for (int i = 0; i < kFrames; ++i) {
    a.Frame();
    b.Frame();
  }
  EXPECT_EQ(a.Hash(), firstAlone);
  EXPECT_EQ(b.Hash(), secondAlone);
}

INSTANTIATE_TEST_SUITE_P(LevelPairs, EnginesSideBySideTest, ::testing::Values(LevelPair{1, 4}, LevelPair{2, 2}),
                         ReadableParamName());

}  // namespace
}  // namespace rg::test
