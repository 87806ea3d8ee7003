#include "platform/services/Analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/DurableFile.h"

namespace rg {

Analytics::Analytics(std::filesystem::path directory, Clock clock)
    : directory_(std::move(directory)), clock_(std::move(clock)) {}

std::filesystem::path Analytics::FilePath() const {
  return directory_.empty() ? std::filesystem::path() : directory_ / kFileName;
}

void Analytics::LevelComplete(int level, std::optional<int> score) {
  if (directory_.empty()) return;
  // ordered_json keeps "event" first, which makes the file easy to read by eye.
  nlohmann::ordered_json event{{"event", "level_complete"}, {"level", level}};
  if (score) event["score"] = *score;
  if (clock_) event["time"] = clock_();
  std::string error;
  if (!EnsureDirectory(directory_, error) ||
      !AppendToFile(FilePath(), event.dump() + "\n", error)) {
    Log::Error("cannot record the level-complete event: " + error);
  }
}

std::int64_t Analytics::SystemClock() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Analytics& Analytics::Instance() {
  static Analytics instance;
  return instance;
}

}  // namespace rg
