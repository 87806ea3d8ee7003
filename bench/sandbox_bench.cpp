// The sandbox level's frame (logic, physics and interface, no rendering) with its HUD and with
// the HUD switched off, and the heap allocations of one steady-state frame. Goals: no
// allocation per frame once the level has settled; the HUD, when nothing on it changes,
// under 5% of the frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "SandboxLevel.h"
#include "platform/runtime/Engine.h"
#include "platform/widgets/Canvas.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every heap allocation of this program passes through here, so a frame's count is exact.
namespace {
void* CountedAlloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace rg;
using rg::bench::LoadSandbox;

constexpr float kDt = 1.0f / 60.0f;

void SwitchOffInterface(Scene& scene) {
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) canvas->Node().SetActive(false);
}

void SandboxFrame(benchmark::State& state, bool withHud) {
  Engine engine;
  if (!LoadSandbox(engine)) {
    state.SkipWithError("the sandbox level did not load");
    return;
  }
  if (!withHud) SwitchOffInterface(engine.ActiveScene());
  for (int i = 0; i < 240; ++i) engine.Frame(kDt);  // wake, start and settle
  long long before = allocations.load();
  for (auto _ : state) engine.Frame(kDt);
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
  Layers::Reset();
}

void BM_SandboxFrameWithHud(benchmark::State& state) { SandboxFrame(state, true); }
void BM_SandboxFrameWithoutHud(benchmark::State& state) { SandboxFrame(state, false); }

}  // namespace

BENCHMARK(BM_SandboxFrameWithHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SandboxFrameWithoutHud)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
