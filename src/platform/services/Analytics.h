#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace rg {

/// Game events for later study, appended as JSON lines to `analytics.jsonl` of the data
/// directory: {"event":"level_complete","level":3,"score":120,"time":1700000000}. "score"
/// appears only when one is given, "time" (Unix seconds) only when a clock is set, "seq" only
/// on events numbered for LevelCompletion. Each line is written whole or not at all; a failed
/// append logs an error and the game goes on.
class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  /// Seconds since the Unix epoch.
  using Clock = std::function<std::int64_t()>;

  /// Events go to `directory`; an empty path drops them. Without a clock lines carry no time.
  explicit Analytics(std::filesystem::path directory = {}, Clock clock = nullptr);

  /// Records that the player finished level `level` (1-based), with an optional score.
  void LevelComplete(int level, std::optional<int> score = std::nullopt);
  /// As LevelComplete, the line numbered `sequence` ("seq"); false when it was not written.
  bool LevelComplete(int level, std::optional<int> score, int sequence);

  /// Repairs the end of the file after a crash: cuts off a torn last line, and removes the
  /// last event when it carries `uncommitted` as its "seq" (its commit never happened).
  void DropTornAndUncommitted(int uncommitted);

  /// The events file; empty when events are dropped.
  std::filesystem::path FilePath() const;

  /// The wall clock, for the running game.
  static std::int64_t SystemClock();

  /// The analytics game code uses; Services::Configure points it at a directory.
  static Analytics& Instance();

 private:
  bool Append(int level, std::optional<int> score, std::optional<int> sequence);

  std::filesystem::path directory_;
  Clock clock_;
};

}  // namespace rg
