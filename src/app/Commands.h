#pragma once
#include <string>
#include <vector>

namespace rg::app {

/// Exit codes of the program.
enum ExitCode { kExitOk = 0, kExitInternal = 1, kExitUsage = 2, kExitContent = 2 };

/// `robogrip run`: runs one scene of the build list headless; returns the exit code.
int RunCommand(const std::vector<std::string>& args);
/// `robogrip check`: reads every file of a content folder and lists every fault.
int CheckCommand(const std::vector<std::string>& args);
/// `robogrip play`: plays one scene of the build list in a window.
int PlayCommand(const std::vector<std::string>& args);
/// `robogrip shot`: runs one scene headless and writes its last frame to a PNG.
int ShotCommand(const std::vector<std::string>& args);

/// `robogrip autoplay`: plays one scene headless with the bot.
int AutoplayCommand(const std::vector<std::string>& args);

/// The content folder of this build (the source tree's content/).
std::string DefaultContentDir();

}  // namespace rg::app
