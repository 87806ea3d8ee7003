// The frame of a shipped level while its completion view shows (the count of the coins, the
// stars, the banner's pulse, the camera framing the result), beside the same level's frame in
// play, and the heap allocations of each. Goal: the completion view allocates nothing per
// frame; while the coins count up, the only allocations are those of the audio layer on the
// few frames that start the coins' sound (allocs_while_counting, two seconds' worth).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BuildListLevel.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageStepRequests.h"
#include "platform/physics/Layers.h"

namespace {

using namespace rg;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevel = 0;  // packing1: the box, framed at the end

ControllerScene* Controller(Engine& engine) { return engine.ActiveScene().FindFirstObjectOfType<ControllerScene>(); }

void Frames(Engine& engine, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine.Frame(kDt);
}

void BM_LevelFrameInPlay(benchmark::State& state) {
  auto project = bench::LoadProject();
  bench::BuildListLevel level(project, kLevel);
  if (!level.Loaded()) return state.SkipWithError("the level did not load");
  Engine& engine = level.GetEngine();
  Frames(engine, 4.0f);  // the first stage, settled
  const long long before = bench::allocationCount;
  for (auto _ : state) engine.Frame(kDt);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount - before) /
                                                          static_cast<double>(state.iterations()));
  Layers::Reset();
}

void BM_LevelFrameInCompletionView(benchmark::State& state) {
  auto project = bench::LoadProject();
  bench::BuildListLevel level(project, kLevel);
  if (!level.Loaded()) return state.SkipWithError("the level did not load");
  Engine& engine = level.GetEngine();
  Frames(engine, 4.0f);
  ControllerScene* controller = Controller(engine);
  if (!controller || !controller->controllerRestart) return state.SkipWithError("no level controller");
  for (int i = 0; i < 64 && controller->State() != ControllerScene::Stage::Finish; ++i)
    controller->controllerRestart->nextStageAction.Invoke();
  if (controller->State() != ControllerScene::Stage::Finish) return state.SkipWithError("the level did not finish");
  Frames(engine, 1.1f);  // the view opens a second after Finish
  // The coins count from here, for a little under two seconds.
  long long before = bench::allocationCount;
  Frames(engine, 2.0f);
  const auto countUp = static_cast<double>(bench::allocationCount - before);
  before = bench::allocationCount;
  for (auto _ : state) engine.Frame(kDt);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount - before) /
                                                          static_cast<double>(state.iterations()));
  state.counters["allocs_while_counting"] = benchmark::Counter(countUp);
  Layers::Reset();
}

}  // namespace

BENCHMARK(BM_LevelFrameInPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameInCompletionView)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
