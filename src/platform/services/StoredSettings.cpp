/*
 * Keeps integer settings in a map and mirrors them to a JSON file that several processes may
 * share. Plain reads load the file once and then answer from the map. A change takes the
 * directory's lock, rereads the file, lays keys not yet saved over it, applies itself, then writes
 * the file and after it the backup. When the file cannot be read or parsed, Refresh moves it aside
 * and keeps the values in memory, or takes the backup's if there are none. Save relies on its
 * caller holding the lock.
 */
#include "platform/services/StoredSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/DirectoryLock.h"
#include "platform/services/DurableFile.h"
#include "platform/services/Services.h"

namespace rg {

namespace {

/// The value of an entry as an int, or why it cannot be one.
std::optional<int> AsInt(const nlohmann::json& value, std::string& why) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  // The unsigned test has to come first, because is_number_integer is also true for unsigned
  // values. A number in either integer branch that does not fit, such as 3000000000, falls through
  // to the range message at the end.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(kMax)) return static_cast<int>(v);
  } else if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v >= kMin && v <= kMax) return static_cast<int>(v);
  } else if (value.is_number_float()) {
    // Integers beyond 64 bits arrive as doubles; name them by what is wrong with them.
    double v = value.get<double>();
    // 1e20 is whole and too large, so it is reported as out of range; 5.0 is whole but within
    // range, so it is reported as floating-point, as is 2.5.
    bool whole = std::isfinite(v) && std::trunc(v) == v;
    why = whole && (v < kMin || v > kMax) ? "is outside the 32-bit integer range"
                                          : "is a floating-point number, not an integer";
    return std::nullopt;
  } else {
    std::string type = value.type_name();
    // Gives "is null", "is an array" or "is a string", so that the caller can put the key in front
    // and get a sentence.
    const char* article = value.is_null() ? "" : (type[0] == 'a' || type[0] == 'o') ? "an " : "a ";
    why = "is " + (article + type) + ", not an integer";
    return std::nullopt;
  }
  why = "is outside the 32-bit integer range";
  return std::nullopt;
}

int SaturatingAdd(int a, int b) {
  // Adding in long long keeps the sum from overflowing before it is compared: 2147483647 + 1 is
  // held as 2147483648 and comes back as 2147483647.
  long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::filesystem::path StoredSettings::FilePath() const {
  return directory_.empty() ? std::filesystem::path() : directory_ / kFileName;
}

std::filesystem::path StoredSettings::BackupPath() const {
  return directory_.empty() ? std::filesystem::path() : directory_ / kBackupName;
}

bool StoredSettings::Parse(std::string_view text, Values& out, std::string& problem,
                           std::vector<std::string>* skipped) {
  nlohmann::json json;
  JsonTextIssue issue;
  // A key twice means the file was edited or damaged: which value is the player's is unknown.
  if (!ParseJsonText(text, json, issue)) {
    problem = "not valid JSON (" + issue.Text() + ")";
    return false;
  }
  if (!json.is_object()) {
    problem = std::string("expected a JSON object, got ") + json.type_name();
    return false;
  }
  Values read;
  for (const auto& [key, value] : json.items()) {
    std::string why;
    auto v = AsInt(value, why);
    // For {"Coins": 270, "Stars.a": "x"} the result holds Coins alone and one skipped reason; had
    // "Coins" held the "x", the whole text would be refused.
    if (!v && key.find('.') != std::string::npos) {
      if (skipped) skipped->push_back("the value of \"" + key + "\" " + why);
      continue;
    }
    if (!v) {
      problem = "the value of \"" + key + "\" " + why;
      return false;
    }
    read.emplace(key, *v);
  }
  out = std::move(read);
  return true;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
  ReadOnce();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool StoredSettings::HasKey(std::string_view key) {
  ReadOnce();
  return values_.find(key) != values_.end();
}

int StoredSettings::GetCount(std::string_view key) {
  ReadOnce();
  auto it = values_.find(key);
  // The emplace comes last in the condition, so a key is marked as warned about only when its
  // value really is negative; second is true just the first time.
  if (it != values_.end() && it->second < 0 && warnedKeys_.emplace(key).second)
    Log::Warning(Log::Cat("settings file '", FilePath().string(), "': \"", key, "\" counts up from 0 and cannot be ",
                          it->second, "; reading it as 0"));
  return CountOf(values_, key);
}

int StoredSettings::GetBounded(std::string_view key, int min, int max, int fallback) {
  ReadOnce();
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (it->second >= min && it->second <= max) return it->second;
  if (warnedKeys_.emplace(key).second)
    Log::Warning(Log::Cat("settings file '", FilePath().string(), "': \"", key, "\" must be from ", min, " to ", max,
                          ", got ", it->second, "; reading it as ", fallback));
  return fallback;
}

int StoredSettings::CountOf(const Values& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? 0 : std::max(it->second, 0);
}

void StoredSettings::SetInt(std::string_view key, int value) {
  Update([&](Values& values) { values.insert_or_assign(std::string(key), value); });
}

int StoredSettings::AddInt(std::string_view key, int delta) {
  int result = 0;
  Update([&](Values& values) {
    auto it = values.try_emplace(std::string(key), 0).first;
    it->second = result = SaturatingAdd(it->second, delta);
  });
  return result;
}

void StoredSettings::Update(const std::function<void(Values&)>& change) {
  if (directory_.empty()) {
    change(values_);
    return;
  }
  std::string error;
  if (!EnsureDirectory(directory_, error)) {
    change(values_);
    // This path neither reads the file nor compares values, so all keys are marked. Once the
    // directory can be made, the next Refresh that reads the file keeps these values over the
    // file's.
    for (const auto& [key, value] : values_) unsaved_.insert(key);
    Log::Error("cannot save settings: " + error + "; the change holds only until the game ends");
    return;
  }
  // Without the lock another process could write between our read and our write, and
  // whatever it added would be lost.
  DirectoryLock lock(directory_);
  // Passing true matters: the lock is already held here, and without it an unreadable file would
  // make Refresh take the lock a second time.
  Refresh(true);
  Values before = values_;
  change(values_);
  // Changed keys are marked before the write, so they stay marked if it fails. Say the file holds
  // 100 coins, the change makes it 130 and the write fails: the next update reads 100, puts 130
  // back and adds to that.
  for (const auto& [key, value] : values_) {
    auto old = before.find(key);
    if (old == before.end() || old->second != value) unsaved_.insert(key);
  }
  // The size comparison notices a removed key, which the loop above cannot see. Keys left over
  // from an earlier failed write also get past this return, so an update that changes nothing
  // still retries them.
  if (unsaved_.empty() && values_.size() == before.size()) return;
  if (Save()) unsaved_.clear();
}

void StoredSettings::ReadOnce() {
  if (!read_) Refresh();
}

void StoredSettings::Refresh(bool underLock) {
  if (directory_.empty()) return;
  // Set before the outcome is known, so a missing or unreadable file is not tried again by each
  // plain read; only an update looks again.
  read_ = true;
  const auto file = FilePath();
  std::string text, problem;
  switch (ReadRegularFile(file, text, problem)) {
    case FileRead::Missing:
      // A missing file leaves the map as it is and does not bring in the backup, which is for a
      // damaged file only.
      return;
    case FileRead::Failed:
      break;
    case FileRead::Ok: {
      Values read;
      std::vector<std::string> skipped;
      if (!Parse(text, read, problem, &skipped)) break;
      for (const auto& why : skipped)
        Log::Warning(Log::Cat("settings file '", file.string(), "': ", why, "; leaving it out"));
      for (const auto& key : unsaved_) read.insert_or_assign(key, values_.at(key));
      values_ = std::move(read);
      return;
    }
  }
  if (!underLock) {
    // Another game may be replacing the file right now: look again under the lock, so that
    // what goes aside is the unreadable file and never the good one that replaced it.
    DirectoryLock lock(directory_);
    // The second look runs with the flag set, so the recursion ends after one step. If the file
    // reads well this time, its values are taken and nothing is moved.
    Refresh(true);
    return;
  }
  // Moving the file aside keeps it for a human to look at, and stops the next write from
  // silently destroying what may still be recoverable by hand.
  std::filesystem::path aside;
  std::string moveError;
  std::string fate = MoveAside(file, aside, moveError) ? "moved it to '" + aside.string() + "'"
                                                       : "could not move it aside (" + moveError + ")";
  // A game that has read nothing yet falls back on the last save's copy, and writes it back
  // so that the next game finds the file again.
  Values backup;
  std::string backupProblem;
  // The backup is older than or equal to what this process knows, so it is read only when the map
  // is empty. A missing backup leaves backupProblem empty and the warning then ends at "using the
  // defaults".
  const bool restore = values_.empty() && ReadBackup(backup, backupProblem);
  const std::string outcome = restore          ? "; restored the last save from '" + BackupPath().string() + "'"
                              : values_.empty() ? "; using the defaults" + backupProblem
                                                : "; using the values last read";
  Log::Warning(Log::Cat("settings file '", file.string(), "' is unreadable: ", problem, "; ", fate, outcome));
  if (!restore) return;
  values_ = std::move(backup);
  Save();
}

bool StoredSettings::ReadBackup(Values& out, std::string& problem) const {
  std::string text;
  switch (ReadRegularFile(BackupPath(), text, problem)) {
    case FileRead::Missing:
      problem.clear();
      return false;
    case FileRead::Failed:
      break;
    case FileRead::Ok:
      if (Parse(text, out, problem)) return true;
      break;
  }
  // The leading space and the brackets let Refresh append this straight after "using the
  // defaults".
  problem = " (the backup '" + BackupPath().string() + "' is unreadable too: " + problem + ")";
  return false;
}

bool StoredSettings::Save() {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) json[key] = value;
  // The replace handler writes a substitute character for bytes in a key that are not valid UTF-8;
  // the default strict handler would throw instead.
  const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error, warning;
  // The backup is written only after the file itself, so a failed write here leaves the previous
  // backup in place. A backup that fails later costs just a warning, since the values have already
  // reached the file.
  if (!WriteFileAtomically(FilePath(), text, error, warning)) {
    Log::Error("cannot save settings: " + error + "; the change holds only until the game ends");
    return false;
  }
  if (!warning.empty()) Log::Warning("settings saved, but " + warning + "; a crash now could undo the save");
  std::string backupError, backupWarning;
  if (!WriteFileAtomically(BackupPath(), text, backupError, backupWarning))
    Log::Warning("settings saved, but not their backup: " + backupError);
  return true;
}

StoredSettings& StoredSettings::Instance() { return Services::Current().settings; }

}  // namespace rg
