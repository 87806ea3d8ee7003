// The bot playing burger_onion (build index 5) as a careless player (autoplay --chaos), whole
// plays from the first frame to Finish at 1/60 s frames, the level's loading and teardown left
// out. Iteration i plays careless seed i + 1, so that the rounds go through different plays.
// Counter: x_real_time = seconds of game time per CPU second of the plays; goal at least 100.
// Medians of rounds:
//   bench_chaos_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>

#include "BuildListLevel.h"
#include "autoplay/Autoplayer.h"
#include "platform/input/Input.h"

namespace {

using namespace rg;

constexpr int kLevel = 5;
constexpr float kDt = 1.0f / 60.0f;
constexpr long long kMaxPlayFrames = 100'000;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void CarelessPlay(benchmark::State& state, const std::shared_ptr<const Project>& project) {
  double cpuSeconds = 0;
  long long frames = 0;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::BuildListLevel run(project, kLevel);
      if (!run.Loaded()) {
        state.SkipWithError("the level does not load");
        return;
      }
      auto bot = std::make_shared<Autoplayer>(run.GetEngine(), 1, 600.0);
      bot->PlayCarelessly(++seed);
      Input::AddSource(bot);
      const double cpuBefore = ThreadCpuSeconds();
      state.ResumeTiming();
      long long played = 0;
      while (bot->GetOutcome() == Autoplayer::Outcome::Playing && played < kMaxPlayFrames) {
        run.GetEngine().Frame(kDt);
        ++played;
      }
      state.PauseTiming();
      cpuSeconds += ThreadCpuSeconds() - cpuBefore;
      frames += played;
      Input::RemoveSource(bot.get());
      if (bot->GetOutcome() == Autoplayer::Outcome::Stuck) {
        state.SkipWithError("the careless bot is stuck");
        return;
      }
    }  // the level's teardown
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = static_cast<double>(frames) * kDt / cpuSeconds;
  state.counters["game_s"] = static_cast<double>(frames) * kDt / static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto project = bench::LoadProject();
  if (!project) return 1;
  benchmark::RegisterBenchmark(("BM_CarelessPlay/" + bench::LevelName(*project, kLevel)).c_str(), CarelessPlay, project)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
