/*
 * Runs a level without a window for a fixed number of equal frames and reports how it ended.
 * Options are checked first, so a bad command line returns before a level is started. LevelRun
 * then owns the engine, the loop steps it, and RunEvents, when asked for, looks at the engine
 * after each step. The optional hash and the closing line are printed after the last frame.
 */
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/LevelRun.h"
#include "app/RunEvents.h"

namespace rg::app {

namespace {

// The defaults and ranges quoted here are plain text: 600 frames, 0..10000000 and 1/60 s also
// stand in RunCommand and have to be changed together with it.
const char* const kRunHelp =
    "usage: robogrip run (--level N | --scene FILE) [--frames F] [--dt S] [--seed K]\n"
    "                    [--input FILE] [--size WxH] [--hash] [--events] [--data DIR]\n"
    "                    [--debug] [--lang ru|en] [--content DIR]\n"
    "\n"
    "Runs scene N of the build list (0 is the first) headless with a fixed frame time and\n"
    "writes every log line to standard output as it is logged.\n"
    "\n"
    "  --level N      build index of the scene to run\n"
    "  --scene FILE   a scene file of the content folder, in the build list or not\n"
    "  --frames F     number of frames, 0..10000000 (default 600)\n"
    "  --dt S         seconds per frame, above 0 and at most 1 (default 1/60); frames longer\n"
    "                 than 1/3 s run as 1/3 s\n"
    "  --seed K       seed of the random generator, an unsigned integer (default 0)\n"
    "  --input FILE   replay script of timed input (stick, taps, pointer presses)\n"
    "  --size WxH     screen size in pixels that pointer entries refer to, each side 1..8192\n"
    "                 (default 540x960, as for shot)\n"
    "  --hash         prints \"hash: <16 hex digits>\" at the end, over every node's world\n"
    "                 transform and every body's velocity, bit for bit\n"
    "  --events       prints \"event: frame <F> t=<s> <what>\" for every grab, release,\n"
    "                 stage report and coin award, the task label's new texts (task \"...\")\n"
    "                 and the game pausing and resuming (paused, resumed); t counts the\n"
    "                 run's seconds, paused frames included\n"
    "  --data DIR     folder for settings and analytics (default: $ROBOGRIP_DATA_DIR, else a\n"
    "                 fresh temporary folder removed at the end; never the player's)\n"
    "  --debug        shows the stage-stepping buttons and the frame counter, as the stored\n"
    "                 setting \"Debug\" does\n"
    "  --lang ru|en   language of the interface texts (default: the stored setting\n"
    "                 \"Language\", 0 Russian or 1 English; Russian when unset)\n"
    "  --content DIR  content folder (default: this build's content/)\n"
    "\n"
    "The last line is always \"end: frame <F> t=<s> stage <Name> coins <N>\".\n"
    "\n"
    "Exit status: 0 when the run completes, 2 for a bad command line or content errors.\n";

// This one-argument overload hides the two-argument one inside the unnamed namespace, so the call
// needs app:: to reach it.
int UsageError(const std::string& message) { return app::UsageError("run", message); }

}  // namespace

int RunCommand(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args,
                          {"--level", "--scene", "--frames", "--dt", "--seed", "--input", "--size", "--hash",
                           "--events", "--data", "--lang", "--content"},
                          cl, error, {"--hash", "--events", "--debug"}))
    return UsageError(error);
  if (cl.help) {
    std::fputs(kRunHelp, stdout);
    return kExitOk;
  }
  if (!cl.positional.empty()) return UsageError("unexpected argument '" + cl.positional[0] + "'");

  LevelOptions options;
  // The default goes in before ReadLevelOptions, so a screen size stored by that call is kept.
  options.screen = {kDefaultScreenWidth, kDefaultScreenHeight};
  if (!ReadLevelOptions(cl, true, options, error)) return UsageError(error);
  long long frames = 600;
  double dt = 1.0 / 60.0;
  // Without --frames the parser is not called and 600 stands. 0 is accepted: the loop below is
  // skipped and the end line reports the level as it was started.
  if (cl.Has("--frames") && !ParseInteger(cl.values["--frames"], 0, kMaxFrames, frames))
    return UsageError("--frames needs an integer from 0 to 10000000, got '" + cl.values["--frames"] + "'");
  // ParseNumber runs first and fills dt, which the range tests then read; 0 is refused and 1 is
  // accepted.
  if (cl.Has("--dt") && (!ParseNumber(cl.values["--dt"], dt) || dt <= 0 || dt > 1))
    return UsageError("--dt needs seconds above 0 and at most 1, got '" + cl.values["--dt"] + "'");

  int exitCode = kExitOk;
  // A null run means the start failed, and exitCode then carries the status to return.
  auto run = LevelRun::Start("run", options, exitCode);
  if (!run) return exitCode;
  const auto frameTime = static_cast<float>(dt);
  std::unique_ptr<RunEvents> events;
  // Created before the first frame so that stage reports made during it are heard. It is declared
  // after run and therefore destroyed first, which matters because its destructor unsubscribes
  // from the engine that run owns.
  if (cl.Has("--events")) events = std::make_unique<RunEvents>(run->GetEngine());
  for (long long i = 0; i < frames; ++i) {
    run->GetEngine().Frame(frameTime);
    // Frames are numbered from 1, so the last number printed matches the count given to PrintEnd.
    if (events) events->AfterFrame(run->GetEngine(), i + 1);
  }
  // The hash comes before PrintEnd because the help promises that the "end:" line is the last one.
  if (cl.Has("--hash")) run->PrintHash();
  run->PrintEnd(frames);
  return kExitOk;
}

std::string DefaultContentDir() { return ROBOGRIP_CONTENT_DIR; }

}  // namespace rg::app
