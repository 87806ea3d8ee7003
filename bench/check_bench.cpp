// Checking content. Goal: `check` of the whole shipped content folder (every file read, each
// level judged playable) at most 100 ms, median.
#include <benchmark/benchmark.h>

#include "app/AllTypes.h"
#include "app/LevelPlayability.h"
#include "platform/assets/ContentCheck.h"

namespace {

void BM_CheckShippedContent(benchmark::State& state) {
  rg::app::RegisterAllTypes();
  for (auto _ : state) {
    rg::ContentCheckReport report = rg::ContentCheck::Run(ROBOGRIP_CONTENT_DIR, rg::app::JudgeLevelPlayability);
    if (!report.errors.Empty()) state.SkipWithError("the shipped content has errors");
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK(BM_CheckShippedContent)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
