#include "platform/services/LevelCompletion.h"

#include <filesystem>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/DurableFile.h"
#include "platform/services/StoredSettings.h"

namespace rg {

namespace {

int ValueOf(const StoredSettings::Values& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? 0 : it->second;
}

int SaturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

int LevelCompletion::Record(StoredSettings& settings, Analytics& analytics, int level, std::string_view coinsKey,
                            int coins, const std::function<void(StoredSettings::Values&)>& alsoStore) {
  int total = 0;
  settings.Update([&](StoredSettings::Values& values) {
    const int committed = ValueOf(values, kCountKey);
    const int sequence = SaturatingAdd(committed, 1);
    analytics.DropTornAndUncommitted(sequence);
    // An event that could not be written is not counted, so the count stays the number of
    // events in the file; the coins are the player's and are stored regardless.
    if (analytics.LevelComplete(level, std::nullopt, sequence)) values[std::string(kCountKey)] = sequence;
    total = SaturatingAdd(StoredSettings::CountOf(values, coinsKey), coins);
    values[std::string(coinsKey)] = total;
    if (alsoStore) alsoStore(values);
  });
  return total;
}

void LevelCompletion::Recover(StoredSettings& settings, Analytics& analytics) {
  const auto file = settings.FilePath();
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_directory(file.parent_path(), ec)) return;  // nothing written yet
  // An update that changes nothing: it holds the directory's lock around the look at the
  // committed count and the repair, and writes nothing.
  settings.Update([&](StoredSettings::Values& values) {
    if (int removed = RemoveStaleTemporaries(file) + RemoveStaleTemporaries(settings.BackupPath()))
      Log::Warning(Log::Cat("removed ", removed, " temporary file", removed == 1 ? "" : "s", " of '", file.string(),
                            "' and its backup that an interrupted save left behind"));
    analytics.DropTornAndUncommitted(SaturatingAdd(ValueOf(values, kCountKey), 1));
  });
}

}  // namespace rg
