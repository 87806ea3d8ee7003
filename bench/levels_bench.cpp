// The shipped levels of the build list as the game runs them headless (logic, physics,
// interface and bot, no drawing), one benchmark per level and way of running it:
// - BM_Play/<level>: the bot plays the level from its first frame to `Finish` (seed 1, 1/60 s
//   frames); one iteration is the whole play, the level's loading and teardown left out.
// - BM_Idle/<level>: frames of the level left alone after four seconds to settle; one
//   iteration is one frame.
// Counters: us_frame = CPU time of a frame (µs); physics_us = the physics step's share of it
// (µs per frame, the fixed steps only, not the queries); frame_x_physics = their ratio;
// allocs_frame = heap allocations per frame of the game (bot_allocs_frame: of the bot reading
// the scene and choosing its input, counted apart); x_real_time = seconds of game time per second.
// Goals: frame_x_physics at most 1.3 in play; packing2's and burger_onion's frame at most 1.5
// times packing1's; no allocation per idle frame. Medians of alternated rounds:
//   bench_levels_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BuildListLevel.h"
#include "autoplay/Autoplayer.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSystem.h"

namespace {

using namespace rg;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 240;
constexpr long long kMaxPlayFrames = 100'000;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The physics world is the only system with a fixed step (order 0); these two run just before
// and just after it, so the time between them is the physics step.
double physicsSeconds = 0;
double physicsStart = 0;
struct PhysicsStepStart : SceneSystem {
  explicit PhysicsStepStart(Scene&) {}
  void FixedStep(Scene&, float) override { physicsStart = ThreadCpuSeconds(); }
  int Order() const override { return -1; }
};
struct PhysicsStepEnd : SceneSystem {
  explicit PhysicsStepEnd(Scene&) {}
  void FixedStep(Scene&, float) override { physicsSeconds += ThreadCpuSeconds() - physicsStart; }
  int Order() const override { return 1; }
};

void TimePhysicsSteps(Engine& engine) {
  engine.ActiveScene().System<PhysicsStepStart>();
  engine.ActiveScene().System<PhysicsStepEnd>();
}

// The bot as the input source, its own allocations counted apart from the game's.
long long botAllocations = 0;
class CountedBot : public IInputSource {
 public:
  explicit CountedBot(Engine& engine) : bot(engine, 1, 600.0) {}
  void Poll(InputQueue& queue, double time) override {
    const long long before = bench::allocationCount;
    bot.Poll(queue, time);
    botAllocations += bench::allocationCount - before;
  }
  Autoplayer bot;
};

struct Totals {
  long long frames = 0;
  long long allocations = 0;
  double cpuSeconds = 0;
  double physics = 0;
  long long botAllocations = 0;
};

void Report(benchmark::State& state, const Totals& t) {
  const auto frames = static_cast<double>(t.frames);
  state.counters["us_frame"] = t.cpuSeconds * 1e6 / frames;
  state.counters["physics_us"] = t.physics * 1e6 / frames;
  state.counters["frame_x_physics"] = t.physics > 0 ? t.cpuSeconds / t.physics : 0.0;
  state.counters["allocs_frame"] = static_cast<double>(t.allocations - t.botAllocations) / frames;
  if (t.botAllocations > 0) state.counters["bot_allocs_frame"] = static_cast<double>(t.botAllocations) / frames;
  state.counters["x_real_time"] = frames * kDt / t.cpuSeconds;
}

void Play(benchmark::State& state, const std::shared_ptr<const Project>& project, int level) {
  Totals totals;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::BuildListLevel run(project, level);
      if (!run.Loaded()) {
        state.SkipWithError("the level does not load");
        return;
      }
      TimePhysicsSteps(run.GetEngine());
      auto source = std::make_shared<CountedBot>(run.GetEngine());
      const Autoplayer& bot = source->bot;
      Input::AddSource(source);
      physicsSeconds = 0;
      botAllocations = 0;
      const long long allocationsBefore = bench::allocationCount;
      const double cpuBefore = ThreadCpuSeconds();
      state.ResumeTiming();
      long long frames = 0;
      while (bot.GetOutcome() == Autoplayer::Outcome::Playing && frames < kMaxPlayFrames) {
        run.GetEngine().Frame(kDt);
        ++frames;
      }
      state.PauseTiming();
      totals.cpuSeconds += ThreadCpuSeconds() - cpuBefore;
      totals.allocations += bench::allocationCount - allocationsBefore;
      totals.physics += physicsSeconds;
      totals.frames += frames;
      totals.botAllocations += botAllocations;
      Input::RemoveSource(source.get());
      if (bot.GetOutcome() != Autoplayer::Outcome::Finished) {
        state.SkipWithError("the bot did not finish the level");
        return;
      }
    }  // the level's teardown
    state.ResumeTiming();
  }
  Report(state, totals);
}

void Idle(benchmark::State& state, const std::shared_ptr<const Project>& project, int level) {
  bench::BuildListLevel run(project, level);
  if (!run.Loaded()) {
    state.SkipWithError("the level does not load");
    return;
  }
  TimePhysicsSteps(run.GetEngine());
  for (int i = 0; i < kSettleFrames; ++i) run.GetEngine().Frame(kDt);
  physicsSeconds = 0;
  const long long allocationsBefore = bench::allocationCount;
  const double cpuBefore = ThreadCpuSeconds();
  for (auto _ : state) run.GetEngine().Frame(kDt);
  Totals totals;
  totals.cpuSeconds = ThreadCpuSeconds() - cpuBefore;
  totals.allocations = bench::allocationCount - allocationsBefore;
  totals.physics = physicsSeconds;
  totals.frames = static_cast<long long>(state.iterations());
  Report(state, totals);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto project = bench::LoadProject();
  if (!project) return 1;
  for (int i = 0; i < static_cast<int>(project->BuildList().size()); ++i) {
    const std::string name = bench::LevelName(*project, i);
    benchmark::RegisterBenchmark(("BM_Play/" + name).c_str(), Play, project, i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Idle/" + name).c_str(), Idle, project, i)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
