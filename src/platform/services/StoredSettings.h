#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rg {

/// Integers kept across runs (the coin total), in `settings.json` of the data directory as
/// one JSON object, e.g. {"Coins": 270}. The file is read on first use and rewritten whole
/// and atomically on every change. An unreadable file is moved aside once with a warning and
/// the defaults apply; a failed write logs an error and the value lives on in memory.
class StoredSettings {
 public:
  static constexpr const char* kFileName = "settings.json";

  /// Settings kept in `directory`; an empty path keeps them in memory only.
  explicit StoredSettings(std::filesystem::path directory = {});

  /// The stored value of `key`, or `defaultValue` when it was never stored.
  int GetInt(std::string_view key, int defaultValue = 0);
  /// Stores `value` under `key` and writes the file.
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key);

  /// The settings file; empty for memory-only settings.
  std::filesystem::path FilePath() const;

  /// The settings game code uses; Services::Configure points it at a directory.
  static StoredSettings& Instance();

 private:
  void EnsureLoaded();
  void Load();
  void Save();

  std::filesystem::path directory_;
  std::map<std::string, int, std::less<>> values_;
  bool loaded_ = false;
};

}  // namespace rg
