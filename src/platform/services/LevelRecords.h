#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/StoredSettings.h"

namespace rg {

/// What the player has achieved per level, kept with the coins in the stored settings: the
/// best stars of each finished level under "Stars.<level>" (the level's scene name). A level
/// with a record is finished; a record out of range reads as no stars, with a warning.
class LevelRecords {
 public:
  static constexpr int kMaxStars = 3;

  /// "Stars.packing1" for the level "packing1".
  static std::string StarsKey(std::string_view level);
  /// Whether `level` was ever finished.
  static bool IsFinished(StoredSettings& settings, std::string_view level);
  /// The best stars `level` was finished with; 0 when never finished.
  static int BestStars(StoredSettings& settings, std::string_view level);
  /// Records a finish of `level` with `stars` in `values`, keeping the better of it and the
  /// record there (run it inside StoredSettings::Update).
  static void KeepBest(StoredSettings::Values& values, std::string_view level, int stars);
  /// The index of the first of `levels` (scene names in build order) not finished yet; 0
  /// when every one is, so that a player who has done them all starts again at the first.
  static int FirstUnfinished(StoredSettings& settings, const std::vector<std::string>& levels);
};

}  // namespace rg
