// The bot playing the sandbox's goal list on one core, from loading the level to the list
// done, and the play alone (the level's loading paused out). Goal: at least 500 times faster
// than real time (the counter "x_real_time": seconds of game time per second).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AllTypes.h"
#include "autoplay/Autoplayer.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void AutoplaySandbox(benchmark::State& state, bool countLoading) {
  rg::app::RegisterAllTypes();
  rg::ContentErrors errors;
  auto loaded = rg::Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  if (!loaded) {
    state.SkipWithError("the content does not load");
    return;
  }
  auto project = std::make_shared<const rg::Project>(std::move(*loaded));
  rg::Services::Reset();  // settings and analytics in memory only
  double gameSeconds = 0;
  for (auto _ : state) {
    if (!countLoading) state.PauseTiming();
    {
      rg::LogCapture quiet;  // the level's log lines, kept out of the report
      rg::Random::Seed(0);
      auto db = std::make_shared<rg::AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers());
      rg::Engine engine;
      rg::Input::Queue().SetScreenSize({540, 960});
      rg::UseBuildList(engine, project, db);
      if (!engine.LoadSceneNow(0)) {
        state.SkipWithError("the sandbox does not load");
        return;
      }
      auto bot = std::make_shared<rg::Autoplayer>(engine, 1, 600.0);
      rg::Input::AddSource(bot);
      if (!countLoading) state.ResumeTiming();
      long long frames = 0;
      while (bot->GetOutcome() == rg::Autoplayer::Outcome::Playing && frames < 100'000) {
        engine.Frame(kDt);
        ++frames;
      }
      if (bot->GetOutcome() != rg::Autoplayer::Outcome::Finished) {
        state.SkipWithError("the bot did not finish the sandbox");
        return;
      }
      gameSeconds += static_cast<double>(frames) * kDt;
      if (!countLoading) state.PauseTiming();
    }  // the level's teardown
    if (!countLoading) state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
void BM_AutoplaySandbox(benchmark::State& state) { AutoplaySandbox(state, true); }
void BM_AutoplaySandboxPlayOnly(benchmark::State& state) { AutoplaySandbox(state, false); }
BENCHMARK(BM_AutoplaySandbox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplaySandboxPlayOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
