// The sandbox level's frame (logic, physics and interface, no rendering) with its HUD, with
// the HUD switched off and paused behind the pause overlay, and the heap allocations of one
// steady-state frame. Goals: no allocation per frame once the level has settled, paused or
// not; the HUD, when nothing on it changes, under 5% of the frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "SandboxLevel.h"
#include "platform/runtime/Engine.h"
#include "platform/widgets/Canvas.h"
#include "ui/ControllerUI.h"

namespace {

using namespace rg;
using rg::bench::LoadSandbox;

constexpr float kDt = 1.0f / 60.0f;

void SwitchOffInterface(Scene& scene) {
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) canvas->Node().SetActive(false);
}

enum class Setting { WithHud, WithoutHud, Paused };

void SandboxFrame(benchmark::State& state, Setting setting) {
  Engine engine;
  if (!LoadSandbox(engine)) {
    state.SkipWithError("the sandbox level did not load");
    return;
  }
  if (setting == Setting::WithoutHud) SwitchOffInterface(engine.ActiveScene());
  for (int i = 0; i < 240; ++i) engine.Frame(kDt);  // wake, start and settle
  if (setting == Setting::Paused) {
    auto* ui = engine.ActiveScene().FindFirstObjectOfType<ControllerUI>();
    if (!ui) {
      state.SkipWithError("the sandbox has no HUD to pause with");
      return;
    }
    ui->Pause();
    for (int i = 0; i < 10; ++i) engine.Frame(kDt);  // the overlay lays itself out
  }
  long long before = rg::bench::allocationCount;
  for (auto _ : state) engine.Frame(kDt);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(rg::bench::allocationCount - before) /
                                                          static_cast<double>(state.iterations()));
  Layers::Reset();
}

void BM_SandboxFrameWithHud(benchmark::State& state) { SandboxFrame(state, Setting::WithHud); }
void BM_SandboxFrameWithoutHud(benchmark::State& state) { SandboxFrame(state, Setting::WithoutHud); }
void BM_SandboxFramePaused(benchmark::State& state) { SandboxFrame(state, Setting::Paused); }

}  // namespace

BENCHMARK(BM_SandboxFrameWithHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxFrameWithoutHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxFramePaused)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
