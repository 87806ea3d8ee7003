#pragma once
#include <string>

namespace rg::app {

struct PlayCheckOptions {
  std::string contentDir;
  int seeds = 3;  // each level is played with the bot's seeds 1 to `seeds`
  int jobs = 4;   // bot runs at a time, each in a process of its own
  /// The program that plays, with its `autoplay` command: this very program by default.
  std::string program = "/proc/self/exe";
};

/// The deeper proof of `check --play`: every level of the build list played to its end by
/// the bot, headless, with a few seeds. Each run is a process of its own, so that a run
/// that fails in any way (a crash included) is reported and the others go on.
class PlayCheck {
 public:
  /// Prints a line per level (and the bot's stuck or wrong-result line for each run that
  /// fails); true when every run finished with the right result.
  static bool Run(const PlayCheckOptions& options);
};

}  // namespace rg::app
