#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

/// Integers kept across runs (the coin total), in `settings.json` of the data directory as
/// one JSON object, e.g. {"Coins": 270}. The file is read once, at the first read, and plain
/// reads answer from that copy; every change is a read-change-write under the data
/// directory's lock, so that game processes sharing the directory never write over each
/// other's changes, and it is the only writer; the file is replaced atomically. An
/// unreadable file is moved aside once with a warning and the values last known apply (the
/// defaults at first); a failed write logs an error and the value lives on in memory.
/// A key with a dot ("Stars.packing1") is a record of one item: a bad value there is dropped
/// with a warning and costs only itself, never the rest of the file (the coin total).
class StoredSettings {
 public:
  static constexpr const char* kFileName = "settings.json";
  /// A copy of the file as last saved, read when the file itself is damaged, so that a
  /// damaged file does not cost the player the coin total.
  static constexpr const char* kBackupName = "settings.json.backup";
  using Values = std::map<std::string, int, std::less<>>;

  /// Settings kept in `directory`; an empty path keeps them in memory only.
  explicit StoredSettings(std::filesystem::path directory = {});

  /// The stored value of `key`, or `defaultValue` when it was never stored.
  int GetInt(std::string_view key, int defaultValue = 0);
  /// Stores `value` under `key` and writes the file.
  void SetInt(std::string_view key, int value);
  /// Adds `delta` to the value of `key` (0 when never stored) as one step that no other
  /// process can come between, and writes the file. Sums stop at the int range. Returns the
  /// new value.
  int AddInt(std::string_view key, int delta);
  bool HasKey(std::string_view key);
  /// The stored value of a count that cannot be negative (the coin total): 0 when it was
  /// never stored or the file holds a negative number, which is warned about once.
  int GetCount(std::string_view key);
  /// The stored value of `key` when it lies in `min`..`max`; `fallback` when it does not,
  /// which is warned about once, or when it was never stored.
  int GetBounded(std::string_view key, int min, int max, int fallback);
  /// The count `key` in `values`, as GetCount reads it, without the warning.
  static int CountOf(const Values& values, std::string_view key);

  /// Runs `change` on the values as the file holds them now, with the data directory locked,
  /// then writes what `change` left (nothing when it left the values as they were).
  void Update(const std::function<void(Values&)>& change);

  /// The settings file; empty for memory-only settings.
  std::filesystem::path FilePath() const;
  /// The backup beside it (kBackupName); empty for memory-only settings.
  std::filesystem::path BackupPath() const;

  /// Reads settings text into `out`; false with `problem` set (and `out` untouched) when it
  /// is not one JSON object of 32-bit integers. A record key (one with a dot) whose value is
  /// not such an integer is left out, and why goes to `skipped` when given.
  static bool Parse(std::string_view text, Values& out, std::string& problem,
                    std::vector<std::string>* skipped = nullptr);

  /// The settings game code uses; Services::Configure points it at a directory.
  static StoredSettings& Instance();

 private:
  /// Reads the file into the values; `underLock`: the caller holds the directory's lock.
  void Refresh(bool underLock = false);
  /// Reads the file unless it was read before.
  void ReadOnce();
  bool Save();
  /// The backup's values; false when there is none or it is unreadable too (then `problem`
  /// says so, as a part of a sentence, or is empty when there is none).
  bool ReadBackup(Values& out, std::string& problem) const;

  std::filesystem::path directory_;
  Values values_;
  bool read_ = false;                              // the file was read at least once
  std::set<std::string, std::less<>> warnedKeys_;  // values out of their range, already warned about
  // Keys whose latest value never reached the file: the memory copy wins over the file's.
  std::set<std::string, std::less<>> unsaved_;
};

}  // namespace rg
