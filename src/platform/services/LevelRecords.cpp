/*
 * Keeps a level's best stars as one integer entry in the stored settings, where the mere presence
 * of the entry marks the level finished.
 */
#include "platform/services/LevelRecords.h"

#include <algorithm>

namespace rg {

std::string LevelRecords::StarsKey(std::string_view level) { return "Stars." + std::string(level); }

bool LevelRecords::IsFinished(StoredSettings& settings, std::string_view level) {
  // Presence alone decides, so a stored 0 still counts as finished.
  return settings.HasKey(StarsKey(level));
}

int LevelRecords::BestStars(StoredSettings& settings, std::string_view level) {
  return settings.GetBounded(StarsKey(level), 0, kMaxStars, 0);
}

void LevelRecords::KeepBest(StoredSettings::Values& values, std::string_view level, int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  auto [it, added] = values.try_emplace(StarsKey(level), stars);
  // A record out of range proves nothing: the finish just made replaces it.
  const bool valid = it->second >= 0 && it->second <= kMaxStars;
  // With 2 stored, a finish with 1 keeps 2; with 7 stored, the same finish stores 1, where a plain
  // max would keep 7.
  if (!added) it->second = valid ? std::max(it->second, stars) : stars;
}

int LevelRecords::FirstUnfinished(StoredSettings& settings, const std::vector<std::string>& levels) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (!IsFinished(settings, levels[i])) return static_cast<int>(i);
  return 0;
}

}  // namespace rg
