// The frame loop's own cost. Goals: one frame of 10,000 components that each move their node
// a little at most 0.3 ms on one core, and the cost per mover flat (within 1.5x) from 1,000
// to 100,000; 10,000 routines waiting far in the future at most 50 ns each per frame; a
// scene of 100,000 root nodes torn down in under 20 ms, in time linear in the count.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/runtime/Engine.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kCount = 10'000;
constexpr float kDt = 1.0f / 60.0f;

struct Mover : rg::Component {
  void Update() override { Node().SetLocalPosition(Node().LocalPosition() + rg::Vec3(0.001f, 0, 0)); }
};

struct Sleeper : rg::Component {
  void Start() override { StartRoutine(Sleep()); }
  static rg::Routine Sleep() { co_await rg::WaitSeconds{1e9f}; }
};

void BM_FrameOf10kMovers(benchmark::State& state) {
  rg::Engine engine;
  rg::Scene& scene = engine.SetScene(std::make_unique<rg::Scene>("Bench"));
  for (int i = 0; i < kCount; ++i) scene.CreateNode("n").AddComponent<Mover>();
  engine.Frame(kDt);  // Start
  for (auto _ : state) engine.Frame(kDt);
  state.counters["per_component"] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10kMovers)->Unit(benchmark::kMicrosecond);

void BM_FrameOfMovers(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  rg::Engine engine;
  rg::Scene& scene = engine.SetScene(std::make_unique<rg::Scene>("Bench"));
  for (int i = 0; i < count; ++i) scene.CreateNode("n").AddComponent<Mover>();
  engine.Frame(kDt);  // Start
  engine.Frame(kDt);  // the movers' empty fixed and late updates switch themselves off
  for (auto _ : state) engine.Frame(kDt);
  state.counters["per_component"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfMovers)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_TeardownOfRoots(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<rg::Engine>();
    rg::Scene& scene = engine->SetScene(std::make_unique<rg::Scene>("Bench"));
    for (int i = 0; i < count; ++i) scene.CreateNode("n").AddComponent<Mover>();
    engine->Frame(kDt);
    state.ResumeTiming();
    engine.reset();
  }
}
BENCHMARK(BM_TeardownOfRoots)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameOf10kWaitingRoutines(benchmark::State& state) {
  rg::Engine engine;
  rg::Scene& scene = engine.SetScene(std::make_unique<rg::Scene>("Bench"));
  for (int i = 0; i < kCount; ++i) scene.CreateNode("n").AddComponent<Sleeper>();
  engine.Frame(kDt);  // Start: every routine begins its wait
  engine.Frame(kDt);  // the components' empty updates switch themselves off
  if (scene.Routines().Count() != static_cast<std::size_t>(kCount)) state.SkipWithError("routines missing");
  for (auto _ : state) engine.Frame(kDt);
  state.counters["per_routine"] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
