// Cost of a replay that taps the interact button on every frame: a button changes at most
// once per frame, so such a script piles up a backlog that grows by one event every other
// frame. The whole replay must stay linear in its length.
//
//   bench_input_bench --benchmark_repetitions=5
//
// Counter: per_frame = time per frame; it stays flat from 5,000 to 40,000 entries when the
// backlog costs nothing per waiting event.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ReplayScript.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

rg::ReplayScript TapEveryFrame(int frames) {
  std::string text = "[";
  for (int i = 0; i < frames; ++i) {
    if (i) text += ',';
    text += "{\"t\":" + std::to_string(i * kDt) + ",\"tap\":\"interact\"}";
  }
  text += ']';
  std::vector<std::string> errors;
  return rg::ReplayScript::Parse(text, "bench", errors);
}

void BM_TapEveryFrame(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const rg::ReplayScript script = TapEveryFrame(frames);
  for (auto _ : state) {
    rg::Input::Reset();
    rg::Input::AddSource(std::make_shared<rg::ReplayPlayer>(script));
    for (int f = 0; f < frames; ++f) rg::Input::BeginFrame(f * kDt);
    benchmark::DoNotOptimize(rg::Input::GetButtonDown(rg::Input::kInteract));
  }
  state.counters["per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TapEveryFrame)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
