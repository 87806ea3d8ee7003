// Frame rate of the GLES renderer offscreen at the portrait window size (540 x 960).
// BM_RenderFrame: a table scene of about 30 lit meshes, a few transparent ones, two outlines,
// particles and a HUD, with one mesh moving every frame; each look feature (samples per pixel,
// filtered shadows, background gradient) can be switched on alone, so that its cost is the
// difference to the plain frame of the same run. BM_LevelFrame/<level>: each level of the build
// list with the bot playing, a whole frame (logic, draw list and drawing), at 1 and 4 samples,
// with shadows and without (their difference is the shadow pass). BM_FirstFrame/<level>: from
// no GL context to the level's first frame drawn.
// llvmpipe rasterises on every core, so other work on the machine lowers the figures; compare
// medians of one run.
// Run: bench_render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "BuildListLevel.h"
#include "autoplay/Autoplayer.h"
#include "platform/input/Input.h"
#include "platform/mesh/Primitives.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/OffscreenRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"

namespace rg {
namespace {

struct BenchScene {
  RenderList list;
  std::unique_ptr<PaintVolume> paint;
};

BenchScene MakeScene(bool shadows, bool gradient) {
  BenchScene s;
  RenderList& l = s.list;
  l.width = 540;
  l.height = 960;
  if (!gradient) l.camera.gradientBottom = Rgba::Clear();
  l.camera.position = {0, 7, -9};
  l.camera.rotation = Quat::LookRotation(Vec3{0, -7, 9});
  l.lighting.shadows = shadows;
  auto add = [&](PrimitiveMesh kind, Vec3 p, Rgba c, Vec3 scale) {
    MeshDraw d;
    d.mesh = Primitives::Shared(kind);
    d.model = Mat4::TRS(p, Quat::Euler(0, p.x * 20, 0), scale);
    d.color = c;
    l.meshes.push_back(d);
    return l.meshes.size() - 1;
  };
  add(PrimitiveMesh::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.75f, 1}, {1.2f, 1, 1.2f});
  const PrimitiveMesh kinds[] = {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                 PrimitiveMesh::Capsule, PrimitiveMesh::Torus};
  for (int i = 0; i < 30; ++i) {
    float x = static_cast<float>(i % 6) * 1.4f - 3.5f, z = static_cast<float>(i / 6) * 1.4f - 2.5f;
    Rgba c{0.2f + 0.13f * static_cast<float>(i % 6), 0.3f + 0.1f * static_cast<float>(i / 6), 0.6f, 1};
    std::size_t at = add(kinds[i % 5], {x, 0.5f, z}, c, Vec3::One() * 0.7f);
    if (i % 10 == 3) {
      l.meshes[at].transparent = true;
      l.meshes[at].color.a = 0.5f;
    }
  }
  s.paint = std::make_unique<PaintVolume>(Primitives::Shared(PrimitiveMesh::Cube)->ComputeBounds());
  l.meshes[1].paint = s.paint.get();
  for (std::size_t target : {std::size_t{2}, std::size_t{8}}) {
    MeshDraw mask = l.meshes[target], fill = l.meshes[target];
    mask.shader = MaterialShader::OutlineMask;
    fill.shader = MaterialShader::OutlineFill;
    fill.color = {1, 1, 0, 1};
    fill.outlineWidth = 5;
    l.meshes.push_back(mask);
    l.meshes.push_back(fill);
  }
  for (int i = 0; i < 40; ++i)
    l.particles.push_back(
        {{0.1f * static_cast<float>(i) - 2, 2 + 0.03f * static_cast<float>(i % 7), 0}, 0.15f, {1, 0.6f, 0.1f, 0.9f}});
  UiDraw panel;
  panel.rect = {{20, 840}, {520, 940}};
  panel.color = {0, 0, 0, 0.5f};
  l.ui.push_back(panel);
  UiDraw task = panel;
  task.runs = {{"Положи котлету на тарелку", Rgba::White(), false}};
  task.text.sizePx = 32;
  l.ui.push_back(task);
  UiDraw coins;
  coins.rect = {{380, 780}, {520, 830}};
  coins.runs = {{"1250", {1, 0.85f, 0.2f, 1}, true}};
  coins.text.sizePx = 30;
  l.ui.push_back(coins);
  for (Rect r : {Rect{{40, 40}, {200, 200}}, Rect{{90, 90}, {150, 150}}, Rect{{380, 60}, {500, 180}}}) {
    UiDraw disc;
    disc.rect = r;
    disc.color = {1, 1, 1, 0.4f};
    disc.shape = UiShape::Ellipse;
    l.ui.push_back(disc);
  }
  return s;
}

/// CPU time of every thread of this process (the main one and llvmpipe's rasterisers), in ms.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Counters of a finished loop: frames per second, and the CPU time all threads spent on a
/// frame ("cpu_all", ms), which other work on a shared machine disturbs far less than the
/// wall time.
void ReportFrames(benchmark::State& state, double cpuStartMs) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpu_all"] = benchmark::Counter(ProcessCpuMs() - cpuStartMs, benchmark::Counter::kAvgIterations);
}

/// The shared offscreen renderer, drawing with `samples` per pixel; null (the benchmark
/// skipped) where it cannot.
OffscreenRenderer* Renderer(benchmark::State& state, int samples) {
  static std::unique_ptr<OffscreenRenderer> renderer;
  static std::string error;
  if (!renderer && error.empty()) renderer = OffscreenRenderer::Create(error);
  if (renderer && !renderer->SetSamples(samples, error)) renderer.reset();
  if (!renderer) state.SkipWithError(error.c_str());
  return renderer.get();
}

/// Frames drawn and finished on the GPU (what a window shows before its swap).
void BM_RenderFrame(benchmark::State& state) {
  OffscreenRenderer* r = Renderer(state, static_cast<int>(state.range(0)));
  if (!r) return;
  BenchScene scene = MakeScene(state.range(1) != 0, state.range(2) != 0);
  r->Render(scene.list);  // uploads and font atlas outside the timing
  glFinish();
  float t = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    // One mesh moves every frame, as the arm does in play, so the shadow map is redrawn.
    t += 1.0f / 60.0f;
    scene.list.meshes[5].model = Mat4::TRS({std::sin(t), 0.5f, 0}, Quat::Euler(0, t * 90, 0), Vec3::One() * 0.7f);
    r->Render(scene.list);
    glFinish();
  }
  ReportFrames(state, cpuStart);
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"samples", "shadows", "gradient"})
    ->Args({1, 0, 0})  // the plain frame
    ->Args({4, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({4, 1, 1})  // as the game draws
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// A frame plus reading its pixels back, as headless screenshots do.
void BM_RenderAndReadBack(benchmark::State& state) {
  OffscreenRenderer* r = Renderer(state, OffscreenRenderer::kDefaultSamples);
  if (!r) return;
  BenchScene scene = MakeScene(true, true);
  r->Render(scene.list);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    scene.list.meshes[5].model = Mat4::TRS({std::sin(t), 0.5f, 0}, Quat::Euler(0, t * 90, 0), Vec3::One() * 0.7f);
    r->Render(scene.list);
    benchmark::DoNotOptimize(r->ReadPixels());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A level of the build list with the bot playing it.
struct PlayedLevel {
  PlayedLevel(const std::shared_ptr<const Project>& project, int level)
      : level(project, level), bot(std::make_shared<Autoplayer>(this->level.GetEngine(), 1, 600.0)) {
    Input::AddSource(bot);
  }
  ~PlayedLevel() { Input::RemoveSource(bot.get()); }
  bench::BuildListLevel level;
  std::shared_ptr<Autoplayer> bot;
};

/// Whole frames of a level at 540 x 960 while the bot plays it (logic, draw list and drawing),
/// as a player's phone would run it, after two seconds of play without drawing (past the
/// fade-in). The arm moves, so the shadow map is redrawn every frame; with shadows off the
/// difference to the same level's frame with them is the shadow pass's share.
void LevelFrame(benchmark::State& state, const std::shared_ptr<const Project>& project, int level, int samples,
                bool shadows) {
  OffscreenRenderer* r = Renderer(state, samples);
  if (!r) return;
  PlayedLevel played(project, level);
  if (!played.level.Loaded()) {
    state.SkipWithError("the level does not load");
    return;
  }
  Engine& engine = played.level.GetEngine();
  RenderListBuilder builder(&played.level.Content());
  RenderList list;
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f);
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    builder.Build(engine.ActiveScene(), 540, 960, list);
    list.lighting.shadows = list.lighting.shadows && shadows;
    r->Render(list);
    glFinish();
  }
  ReportFrames(state, cpuStart);
}

/// From nothing to a level's first frame drawn: the GL context and its shaders, the level's
/// loading, its first draw list and the drawing of it, with the font atlas baked (as `play`
/// starts, without the window).
void FirstFrame(benchmark::State& state, const std::shared_ptr<const Project>& project, int level) {
  for (auto _ : state) {
    std::string error;
    auto renderer = OffscreenRenderer::Create(error, 1);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
    PlayedLevel played(project, level);
    if (!played.level.Loaded()) {
      state.SkipWithError("the level does not load");
      return;
    }
    Engine& engine = played.level.GetEngine();
    RenderListBuilder builder(&played.level.Content());
    RenderList list;
    engine.Frame(1.0f / 60.0f);
    builder.Build(engine.ActiveScene(), 540, 960, list);
    renderer->Render(list);
    glFinish();
  }
}

}  // namespace
}  // namespace rg

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto project = rg::bench::LoadProject();
  const int levels = project ? static_cast<int>(project->BuildList().size()) : 0;
  for (int level = 0; level < levels; ++level) {
    const std::string name = rg::bench::LevelName(*project, level);
    for (int samples : {1, 4})
      for (bool shadows : {true, false})
        benchmark::RegisterBenchmark(
            ("BM_LevelFrame/" + name + "/samples:" + std::to_string(samples) + "/shadows:" + (shadows ? "1" : "0"))
                .c_str(),
            rg::LevelFrame, project, level, samples, shadows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_FirstFrame/" + name).c_str(), rg::FirstFrame, project, level)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
