/*
 * Turns each finished level into one JSON line at the end of the events file, and can take the
 * last line back after a crash. Both LevelComplete overloads go through Append, and only the
 * numbered one reports the outcome. The number written as "seq" is what DropTornAndUncommitted
 * later compares. With an empty directory, writing and repair do nothing.
 */
#include "platform/services/Analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/DurableFile.h"
#include "platform/services/Services.h"

namespace rg {

Analytics::Analytics(std::filesystem::path directory, Clock clock)
    : directory_(std::move(directory)), clock_(std::move(clock)) {}

std::filesystem::path Analytics::FilePath() const {
  return directory_.empty() ? std::filesystem::path() : directory_ / kFileName;
}

void Analytics::LevelComplete(int level, std::optional<int> score) { Append(level, score, std::nullopt); }

bool Analytics::LevelComplete(int level, std::optional<int> score, int sequence) {
  return Append(level, score, sequence);
}

bool Analytics::Append(int level, std::optional<int> score, std::optional<int> sequence) {
  // A dropped event also counts as not written, so the numbered overload returns false here
  // without logging.
  if (directory_.empty()) return false;
  // ordered_json keeps "event" first, which makes the file easy to read by eye.
  nlohmann::ordered_json event{{"event", "level_complete"}, {"level", level}};
  if (score) event["score"] = *score;
  if (clock_) event["time"] = clock_();
  if (sequence) event["seq"] = *sequence;
  std::string error;
  if (!EnsureDirectory(directory_, error) || !AppendToFile(FilePath(), event.dump() + "\n", error)) {
    Log::Error("cannot record the level-complete event: " + error);
    return false;
  }
  return true;
}

void Analytics::DropTornAndUncommitted(int uncommitted) {
  if (directory_.empty()) return;
  const auto file = FilePath();
  std::string line, error;
  off_t offset = 0;
  // Trimming comes first: ReadLastLine gives an empty line for a file that ends in a fragment,
  // which would hide the numbered event before it.
  if (!TrimToWholeLines(file, error) || !ReadLastLine(file, line, offset, error)) {
    Log::Error("cannot check the end of the analytics file: " + error);
    return;
  }
  if (line.empty()) return;
  nlohmann::json last;
  JsonTextIssue notJson;
  // With `uncommitted` 7, a last line with "seq":7 goes on to be cut; "seq":6 or an unnumbered
  // event stays.
  if (!ParseJsonText(line, last, notJson) || !last.is_object() || !last.contains("seq") || last["seq"] != uncommitted)
    return;
  // `offset` is where the last line starts, so the cut keeps the newline of the line before.
  if (!TruncateFile(file, offset, error)) {
    Log::Error("cannot remove an uncommitted analytics event: " + error);
    return;
  }
  Log::Warning(Log::Cat("removed the last level-complete event of '", file.string(),
                        "': the game stopped before it stored the coins of that level"));
}

std::int64_t Analytics::SystemClock() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Analytics& Analytics::Instance() { return Services::Current().analytics; }

}  // namespace rg
