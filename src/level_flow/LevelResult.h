#pragma once

namespace rg {

/// How a level was finished, for the completion view: its time, the stars that time earns
/// and the coins it paid into the total.
struct LevelResult {
  double seconds = 0;   // from the level's start to entering Finish, in game time
  bool rated = false;   // the level sets star times; without them no stars are shown
  int stars = 0;        // 0..3
  int coinsBefore = 0;  // the total before the level paid out
  int coinsEarned = 0;
};

}  // namespace rg
