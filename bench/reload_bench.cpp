// Loading a level of the shipped build list, and reloading it while it runs, as `play` does:
// - BM_LoadLevel/<level>: from nothing read (project file, a fresh asset cache) to the level
//   awake in its engine; one iteration is one load.
// - BM_HotReload/<level>: the level running, its files read again and the new level swapped
//   in with the camera kept (what a saved edit costs); one iteration is one reload.
// - BM_LookAtContent: one look at the content folder's files for a change (four a second).
// Goal: a load and a hot reload each under 50 ms (median). Medians of alternated rounds:
//   bench_reload_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "BuildListLevel.h"
#include "app/ContentReloader.h"

namespace {

using namespace rg;

void LoadLevel(benchmark::State& state, int level) {
  std::optional<bench::BuildListLevel> run;
  for (auto _ : state) {
    state.PauseTiming();  // the last load's teardown is not this load's
    run.reset();
    state.ResumeTiming();
    app::RegisterAllTypes();
    ContentErrors errors;
    auto loaded = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
    if (!loaded) {
      state.SkipWithError("the project does not load");
      break;
    }
    if (!run.emplace(std::make_shared<const Project>(std::move(*loaded)), level).Loaded())
      state.SkipWithError("the level does not load");
  }
}

void HotReload(benchmark::State& state, const std::shared_ptr<const Project>& project, int level) {
  bench::BuildListLevel run(project, level);
  app::ContentReloader reloader(run.GetEngine(), ROBOGRIP_CONTENT_DIR);
  for (int i = 0; i < 30; ++i) run.GetEngine().Frame(1.0f / 60.0f);
  for (auto _ : state)
    if (!reloader.Reload()) state.SkipWithError("the level does not reload");
}

void LookAtContent(benchmark::State& state, const std::shared_ptr<const Project>& project) {
  bench::BuildListLevel run(project, 0);
  app::ContentReloader reloader(run.GetEngine(), ROBOGRIP_CONTENT_DIR);
  for (auto _ : state)
    if (reloader.Poll(app::ContentReloader::kPollSeconds)) state.SkipWithError("the content changed");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto project = bench::LoadProject();
  if (!project) return 1;
  for (int i = 0; i < static_cast<int>(project->BuildList().size()); ++i) {
    const std::string name = bench::LevelName(*project, i);
    benchmark::RegisterBenchmark(("BM_LoadLevel/" + name).c_str(), LoadLevel, i)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_HotReload/" + name).c_str(), HotReload, project, i)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_LookAtContent", LookAtContent, project)->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
