#pragma once
#include <functional>
#include <string_view>

#include "platform/services/StoredSettings.h"

namespace rg {

class Analytics;

/// Records a finished level in the data directory: its level-complete event and the coins it
/// earns, so that processes sharing the directory add up, and a kill at any moment leaves
/// both or neither once the game has started again.
///
/// The order, under the directory's lock: the event goes first, numbered with the next
/// sequence number ("seq"); then the settings file is replaced with the new coin total and
/// that number under "LevelsCompleted". That atomic replace is the commit. A kill between
/// the two leaves an event whose number the settings never reached, and Recover removes it.
/// The other order (coins first) would have to keep the whole event somewhere to replay it.
class LevelCompletion {
 public:
  /// The stored count of committed level-complete events, the last "seq" written.
  static constexpr const char* kCountKey = "LevelsCompleted";

  /// Sends the level-complete event of `level` (1-based) and adds `coins` to the count
  /// `coinsKey` (StoredSettings::GetCount: a negative total counts as 0), as one step.
  /// `alsoStore` changes the values in the same step (the level's record). Returns the new
  /// total.
  static int Record(StoredSettings& settings, Analytics& analytics, int level, std::string_view coinsKey, int coins,
                    const std::function<void(StoredSettings::Values&)>& alsoStore = {});

  /// Removes what a killed writer left in the data directory: the settings file's
  /// temporaries, a torn last analytics line and an event that was never committed.
  static void Recover(StoredSettings& settings, Analytics& analytics);
};

}  // namespace rg
