/*
 * Dispatches the program's command line to one sub-command and turns its result into the exit
 * code. The first word picks the command and the words after it are handed on unparsed, so each
 * command reads its own options. Exceptions derived from std::exception that escape a command end
 * here as one line on stderr and kExitInternal.
 */
#include "app/Program.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace rg::app {

namespace {

const char* const kHelp =
    "usage: robogrip COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  run       run a level headless and print its log (robogrip run --level 0)\n"
    "  autoplay  play a level headless with the bot (robogrip autoplay --level 0)\n"
    "  check     read all content and list every error (robogrip check [DIR])\n"
    "  play      play a level in a window (robogrip play --level 0)\n"
    "  shot      run a level headless and draw its last frame into a PNG\n"
    "            (robogrip shot --level 0 --out shot.png)\n"
    "\n"
    "robogrip COMMAND --help describes a command.\n";

}  // namespace

int Main(int argc, char** argv) {
  try {
    // Drops the program name. "robogrip run --level 0" has argc 4 and gives {"run", "--level",
    // "0"}; with argc 0 both ends are argv, so the range is empty instead of starting past the
    // end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (args.empty()) {
      std::fputs(kHelp, stderr);
      return kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(kHelp, stdout);
      return kExitOk;
    }
    if (command == "run") return RunCommand(args);
    if (command == "check") return CheckCommand(args);
    if (command == "play") return PlayCommand(args);
    if (command == "shot") return ShotCommand(args);
    if (command == "autoplay") return AutoplayCommand(args);
    std::fprintf(stderr,
                 "robogrip: unknown command '%s' (commands: run, check, play, shot, autoplay; see robogrip --help)\n",
                 command.c_str());
    return kExitUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "robogrip: internal error: %s\n", e.what());
    return kExitInternal;
  }
}

}  // namespace rg::app
