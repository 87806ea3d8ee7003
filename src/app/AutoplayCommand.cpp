/*
 * Plays one level headless with a bot and turns the outcome into an exit status. The options are
 * all checked before the level starts, so a bad value costs no run. The bot is then registered as
 * an input source and the engine is stepped by a fixed frame time until the bot reports an outcome
 * or the frame cap is reached. The recording is written after the loop from what the bot kept, and
 * the bot's outcome picks the status last.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/LevelRun.h"
#include "app/RunEvents.h"
#include "autoplay/Autoplayer.h"
#include "platform/input/Input.h"

namespace rg::app {

namespace {

// The defaults and statuses quoted here are repeated in code: 600 seconds and 1/60 in
// AutoplayCommand, 3 and 4 in the constants below. Change both together.
const char* const kAutoplayHelp =
    "usage: robogrip autoplay (--level N | --scene FILE) [--seed K] [--chaos K] [--input FILE]\n"
    "                         [--dt S] [--timeout SECONDS] [--record FILE] [--size WxH] [--events]\n"
    "                         [--data DIR] [--debug] [--lang ru|en] [--content DIR]\n"
    "\n"
    "Plays scene N of the build list headless as a player would, with the stick, interact taps,\n"
    "swipe touches and presses on buttons only, until the level enters Finish (or, for a scene\n"
    "with a goal list, until the list is done). Prints the log of `run` and one line per goal:\n"
    "\"autoplay: <goal> done at t=<s>\"; a goal that cannot go on makes the bot plan the stage\n"
    "again from the scene (\"autoplay: replans: ...\"), and one that keeps failing prints\n"
    "\"autoplay: stuck: <stage>: <goal>: <reason>\". At Finish the bot checks the result from\n"
    "the scene and prints \"result: ok\" or \"result: wrong: <what>\".\n"
    "\n"
    "  --level N        build index of the scene to play\n"
    "  --scene FILE     a scene file of the content folder, in the build list or not\n"
    "  --seed K         varies the bot's reaction delays and aim, an unsigned integer (default 0);\n"
    "                   the game's own random generator keeps run's default seed\n"
    "  --chaos K        plays like a careless player between the goals (wanders with the stick,\n"
    "                   lets go of it mid-move, taps at random, takes things in any order, lets\n"
    "                   go at the ends of the board and near the plate's rim, holds carried\n"
    "                   things over the box or the dish, swipes, opens and closes the menu),\n"
    "                   from a generator of its own seeded with the unsigned integer K\n"
    "  --input FILE     plays this replay script first (as run --input does) and hands the level\n"
    "                   to the bot when its last event is played; the bot takes over from what\n"
    "                   it finds (an object held, in the box or on the dish, wings shut...)\n"
    "  --dt S           seconds per frame, above 0 and at most 1 (default 1/60)\n"
    "  --timeout S      seconds of game time for the whole level (default 600)\n"
    "  --record FILE    writes what was played (the --input script's events, then the bot's) as\n"
    "                   a replay script: `robogrip run --level N --dt S --size WxH --frames F\n"
    "                   --input FILE` plays the same run (F: the `end:` line)\n"
    "  --size WxH       screen size in pixels, each side 1..8192 (default 540x960, as for run)\n"
    "  --events         the event lines of `run --events`\n"
    "  --data DIR       folder for settings and analytics (default: $ROBOGRIP_DATA_DIR, else a\n"
    "                   fresh temporary folder removed at the end; never the player's)\n"
    "  --debug          shows the stage-stepping buttons and the frame counter, as the stored\n"
    "                   setting \"Debug\" does (a goal list that presses them needs it)\n"
    "  --lang ru|en     language of the interface texts (default: the stored setting\n"
    "                   \"Language\", 0 Russian or 1 English; Russian when unset)\n"
    "  --content DIR    content folder (default: this build's content/)\n"
    "\n"
    "Exit status: 0 when the level is played to its end with the right result, 4 when it ends\n"
    "with a wrong result, 3 when the bot is stuck, 2 for a bad command line, content errors, a\n"
    "malformed --input script or a replay file that cannot be written.\n";

// Also returned when the frame cap ends the loop while the bot is still playing.
constexpr int kExitStuck = 3;
constexpr int kExitWrongResult = 4;

// The app:: qualifier is needed: this one-argument overload hides the two-argument one from an
// unqualified call made here.
int UsageError(const std::string& message) { return app::UsageError("autoplay", message); }

// Why `path` cannot be written, checked before any frame runs; empty when it looks writable.
std::string RecordProblem(const std::string& path) {
  namespace fs = std::filesystem;
  // The error_code overloads make a path that cannot be examined answer false instead of throwing,
  // so it ends up as a message rather than an exception.
  std::error_code ec;
  const fs::path file(path);
  if (fs::is_directory(file, ec)) return "cannot write " + path + ": it is a folder";
  // A bare name such as "run.json" has an empty parent path, which is_directory would refuse, so
  // the current folder is checked in its place.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "cannot write " + path + ": no folder " + folder.string();
  return {};
}

// Writes `text` to a temporary file beside `path` and renames it over `path`, so that a
// failed write leaves nothing half-written.
std::string WriteWhole(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  // The suffix is appended to the whole name, "run.json" giving "run.json.part", so both files
  // share a folder and the rename does not have to cross file systems.
  const std::string temp = path + ".part";
  {
    // The stream lives in its own block so that it is closed before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + path;
    out << text;
    // Output is buffered, so a full disk may show only here. Without the flush the test below
    // could pass and a short file would be renamed into place.
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return "cannot write " + path;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  // A failed rename leaves whatever was at `path` as it was; only the temporary file is removed.
  if (ec) {
    fs::remove(temp, ec);
    return "cannot write " + path + ": " + ec.message();
  }
  return {};
}

}  // namespace

int AutoplayCommand(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args,
                          {"--level", "--scene", "--seed", "--chaos", "--input", "--dt", "--timeout", "--record",
                           "--size", "--events", "--data", "--lang", "--content"},
                          cl, error, {"--events", "--debug"}))
    return UsageError(error);
  if (cl.help) {
    std::fputs(kAutoplayHelp, stdout);
    return kExitOk;
  }
  if (!cl.positional.empty()) return UsageError("unexpected argument '" + cl.positional[0] + "'");
  LevelOptions options;
  options.screen = {kDefaultScreenWidth, kDefaultScreenHeight};
  if (!ReadLevelOptions(cl, true, options, error)) return UsageError(error);
  // Taken before the next line clears the field: with --seed 7 the bot gets 7 and the game's
  // generator gets 0.
  std::uint64_t botSeed = options.seed;
  options.seed = 0;  // the game's generator: as `run` seeds it, so that the record replays
  double dt = 1.0 / 60.0;
  double timeout = 600;
  // The default stays when the option is absent. Zero is refused because game time would never
  // advance, and exactly 1 is accepted.
  if (cl.Has("--dt") && (!ParseNumber(cl.values["--dt"], dt) || dt <= 0 || dt > 1))
    return UsageError("--dt needs seconds above 0 and at most 1, got '" + cl.values["--dt"] + "'");
  if (cl.Has("--timeout") && (!ParseNumber(cl.values["--timeout"], timeout) || timeout <= 0 || timeout > 1e6))
    return UsageError("--timeout needs seconds above 0 and at most 1000000, got '" + cl.values["--timeout"] + "'");
  std::uint64_t chaosSeed = 0;
  if (cl.Has("--chaos") && !ParseUnsigned(cl.values["--chaos"], chaosSeed))
    return UsageError("--chaos needs an unsigned integer seed, got '" + cl.values["--chaos"] + "'");
  std::string record;
  if (cl.Has("--record")) {
    record = cl.values["--record"];
    if (record.empty()) return UsageError("--record needs a file name, got an empty name");
    // Checked ahead of the run because the recording is written only after it, when an impossible
    // path would cost the whole playthrough. WriteWhole can still fail later, for instance if the
    // folder disappears meanwhile.
    if (std::string problem = RecordProblem(record); !problem.empty()) {
      std::fprintf(stderr, "robogrip autoplay: %s\n", problem.c_str());
      return kExitUsage;
    }
  }

  int exitCode = kExitOk;
  // A null run means that Start failed; the status to return is then the one left in exitCode.
  auto run = LevelRun::Start("autoplay", options, exitCode);
  if (!run) return exitCode;
  Engine& engine = run->GetEngine();
  // Held here as well as handed to Input, since the outcome and the replay text are read from it
  // after the loop.
  auto bot = std::make_shared<Autoplayer>(engine, botSeed, timeout);
  // There is a replay only when a script was given. The handover and the careless mode are both
  // set before the bot becomes an input source, so they hold from the first frame.
  if (run->Replay()) bot->TakeOverAfter(run->Replay());
  if (cl.Has("--chaos")) bot->PlayCarelessly(chaosSeed);
  Input::AddSource(bot);
  // Narrowed once, so each frame advances by exactly the same step.
  const auto frameTime = static_cast<float>(dt);
  long long frames = 0;
  std::unique_ptr<RunEvents> events;
  if (cl.Has("--events")) events = std::make_unique<RunEvents>(run->GetEngine());
  // Two limits apply: the bot was given the timeout in game seconds, while kMaxFrames bounds the
  // count whatever the step. At the defaults, 600 seconds of 1/60 come to 36,000 frames; a --dt of
  // 0.001 needs 600,000 for the same time.
  while (bot->GetOutcome() == Autoplayer::Outcome::Playing && frames < kMaxFrames) {
    engine.Frame(frameTime);
    // Counted before the events are reported, so the first frame is number 1 and the last one
    // matches the count given to PrintEnd.
    ++frames;
    if (events) events->AfterFrame(engine, frames);
  }
  run->PrintHash();
  run->PrintEnd(frames);
  // Written before the outcome is looked at, so a stuck or wrong run leaves a recording to replay
  // too. If the write fails, its status replaces the one for the outcome.
  if (!record.empty()) {
    if (std::string failed = WriteWhole(record, bot->ReplayText()); !failed.empty()) {
      std::fprintf(stderr, "robogrip autoplay: %s\n", failed.c_str());
      return kExitUsage;
    }
  }
  switch (bot->GetOutcome()) {
    case Autoplayer::Outcome::Finished:
      return kExitOk;
    case Autoplayer::Outcome::Wrong:
      return kExitWrongResult;
    // Takes in Playing as well, which is what the outcome still is when the frame cap stopped the
    // loop.
    default:
      return kExitStuck;
  }
}

}  // namespace rg::app
