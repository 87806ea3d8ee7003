// Cost of a large settings file: the first read parses it, and later reads answer from
// memory, so a frame loop that asks for a setting on every frame pays for the file once.
//
//   bench_settings_bench --benchmark_repetitions=5
//
// BM_LoadAndRead/1000000: a 1,000,000-key file (about 24 MB) read once and then asked 55
// times, as a game start does; the goal is under 2 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/StoredSettings.h"

namespace {

/// A data directory with a settings file of `keys` entries, removed at the end.
class SettingsDirectory {
 public:
  explicit SettingsDirectory(int keys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "robogrip-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    std::ofstream out(path_ / rg::StoredSettings::kFileName);
    out << "{\"Coins\": 270";
    for (int i = 0; i < keys; ++i) out << ",\n  \"key" << i << "\": " << i;
    out << "}\n";
  }
  ~SettingsDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_LoadAndRead(benchmark::State& state) {
  const SettingsDirectory dir(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    rg::StoredSettings settings(dir.Path());
    int sum = 0;
    for (int i = 0; i < 55; ++i) sum += settings.GetInt("Coins") + (settings.HasKey("Debug") ? 1 : 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LoadAndRead)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
