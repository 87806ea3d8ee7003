// One frame of the sandbox level (logic and physics, no rendering), idle and with the stick
// held so that the target slides and the arm's solver runs every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "SandboxLevel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"

namespace {

using namespace rg;
using rg::bench::LoadSandbox;

void SandboxFrame(benchmark::State& state, bool stickHeld) {
  Engine engine;
  if (!LoadSandbox(engine)) {
    state.SkipWithError("the sandbox level did not load");
    return;
  }
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) engine.Frame(dt);  // settle: first frames wake and start
  long long frame = 0;
  for (auto _ : state) {
    if (stickHeld && frame % 90 == 0)  // sway back and forth over the panel
      Input::Queue().SetAxis(Input::kStick, {(frame / 90) % 2 == 0 ? 0.6f : -0.6f, 0.0f});
    engine.Frame(dt);
    ++frame;
  }
  Layers::Reset();
}

void BM_SandboxFrameIdle(benchmark::State& state) { SandboxFrame(state, false); }
void BM_SandboxFrameStickHeld(benchmark::State& state) { SandboxFrame(state, true); }

}  // namespace

BENCHMARK(BM_SandboxFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxFrameStickHeld)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
