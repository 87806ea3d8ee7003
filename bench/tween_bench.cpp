// Cost of advancing many running tweens by one frame, and proof that a warmed-up pool does
// not allocate: this program replaces the global operator new to count calls.
//
//   bench_tween_bench --benchmark_repetitions=5
//
// Counters: per_tween = time per tween per frame; allocs_per_frame = operator new calls per
// advanced frame inside the timed loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace {

using rg::Scene;
using rg::SceneNode;
using rg::Tweens;
using rg::Vec3;

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60.0f;

// Nodes either at the root or all under one moved parent (world moves then go through the
// parent's transform).
std::vector<SceneNode*> MakeNodes(Scene& scene, bool underParent) {
  SceneNode* parent = nullptr;
  if (underParent) {
    parent = &scene.CreateNode("parent");
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 30, 0});
  }
  std::vector<SceneNode*> nodes;
  nodes.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) nodes.push_back(&scene.CreateNode("n", parent));
  return nodes;
}

// operator new calls made by the tween code itself, leaving out the benchmark library's own.
long long tweenNews = 0;
template <class Fn>
void Counted(Fn&& fn) {
  const long long before = rg::bench::allocationCount;
  fn();
  tweenNews += rg::bench::allocationCount - before;
}

void Report(benchmark::State& state) {
  state.counters["per_tween"] =
      benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(tweenNews) / static_cast<double>(state.iterations()));
}

// 10,000 move tweens that run for the whole benchmark; each iteration is one frame.
void BM_AdvanceRunningMoves(benchmark::State& state) {
  Tweens::KillAll();
  Scene scene("Bench", 0);
  const auto nodes = MakeNodes(scene, state.range(0) != 0);
  for (int i = 0; i < kTweens; ++i)
    Tweens::Move(nodes[static_cast<std::size_t>(i)], Vec3{static_cast<float>(i), 1, 2}, 1e6f);
  for (int i = 0; i < 10; ++i) Tweens::Advance(kDt);  // warm-up: start values taken
  tweenNews = 0;
  for (auto _ : state) Counted([] { Tweens::Advance(kDt); });
  Report(state);
  Tweens::KillAll();
}
BENCHMARK(BM_AdvanceRunningMoves)->Arg(0)->Arg(1)->ArgName("under_parent")->Unit(benchmark::kMicrosecond);

// Each iteration starts 10,000 one-frame moves and advances one frame, which ends them all:
// creation, completion and slot reuse together.
void BM_StartAndFinishMoves(benchmark::State& state) {
  Tweens::KillAll();
  Scene scene("Bench", 0);
  const auto nodes = MakeNodes(scene, false);
  int completed = 0;
  auto round = [&] {
    for (int i = 0; i < kTweens; ++i)
      Tweens::Move(nodes[static_cast<std::size_t>(i)], Vec3{1, 2, 3}, kDt).OnComplete([&completed] { ++completed; });
    Tweens::Advance(kDt);
  };
  for (int i = 0; i < 3; ++i) round();  // warm-up: pool, order list and free list at size
  tweenNews = 0;
  for (auto _ : state) Counted(round);
  Report(state);
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_StartAndFinishMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
