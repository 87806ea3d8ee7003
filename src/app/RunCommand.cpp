#include <cstdio>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/LevelRun.h"

namespace rg::app {

namespace {

const char* const kRunHelp =
    "usage: robogrip run --level N [--frames F] [--dt S] [--seed K] [--input FILE] [--hash]\n"
    "                    [--content DIR]\n"
    "\n"
    "Runs scene N of the build list (0 is the first) headless with a fixed frame time and\n"
    "writes every log line to standard output as it is logged.\n"
    "\n"
    "  --level N      build index of the scene to run (required)\n"
    "  --frames F     number of frames, 0..10000000 (default 600)\n"
    "  --dt S         seconds per frame, above 0 and at most 1 (default 1/60); frames longer\n"
    "                 than 1/3 s run as 1/3 s\n"
    "  --seed K       seed of the random generator, an unsigned integer (default 0)\n"
    "  --input FILE   replay script of timed input (stick, taps, pointer presses)\n"
    "  --hash         prints \"hash: <16 hex digits>\" at the end, over every node's world\n"
    "                 transform and every body's velocity, bit for bit\n"
    "  --content DIR  content folder (default: this build's content/)\n"
    "\n"
    "The last line is always \"end: frame <F> t=<s> stage <Name> coins <N>\".\n"
    "\n"
    "Exit status: 0 when the run completes, 2 for a bad command line or content errors.\n";

int UsageError(const std::string& message) { return app::UsageError("run", message); }

}  // namespace

int RunCommand(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args, {"--level", "--frames", "--dt", "--seed", "--input", "--content", "--hash"}, cl, error,
                          {"--hash"}))
    return UsageError(error);
  if (cl.help) {
    std::fputs(kRunHelp, stdout);
    return kExitOk;
  }
  if (!cl.positional.empty()) return UsageError("unexpected argument '" + cl.positional[0] + "'");

  LevelOptions options;
  if (!ReadLevelOptions(cl, true, options, error)) return UsageError(error);
  long long frames = 600;
  double dt = 1.0 / 60.0;
  if (cl.Has("--frames") && !ParseInteger(cl.values["--frames"], 0, kMaxFrames, frames))
    return UsageError("--frames needs an integer from 0 to 10000000, got '" + cl.values["--frames"] + "'");
  if (cl.Has("--dt") && (!ParseNumber(cl.values["--dt"], dt) || dt <= 0 || dt > 1))
    return UsageError("--dt needs seconds above 0 and at most 1, got '" + cl.values["--dt"] + "'");

  int exitCode = kExitOk;
  auto run = LevelRun::Start("run", options, exitCode);
  if (!run) return exitCode;
  const auto frameTime = static_cast<float>(dt);
  for (long long i = 0; i < frames; ++i) run->GetEngine().Frame(frameTime);
  if (cl.Has("--hash")) run->PrintHash();
  run->PrintEnd(frames);
  return kExitOk;
}

std::string DefaultContentDir() { return ROBOGRIP_CONTENT_DIR; }

}  // namespace rg::app
