/*
 * Checks a content folder and, if asked, has the bot play its levels. The command line is settled
 * first, then the types are registered, the content is read and its findings are printed without
 * repeats. Any fault ends the command there, so the bot plays only content that passed the
 * reading. Under --strict, warnings are printed and counted as errors.
 */
#include <cstdio>
#include <set>
#include <thread>

#include "app/AllTypes.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/LevelPlayability.h"
#include "app/PlayCheck.h"
#include "platform/assets/ContentCheck.h"

namespace rg::app {

namespace {

const char* const kCheckHelp =
    "usage: robogrip check [--strict] [--play [--seeds K] [--jobs J]] [--content DIR | DIR]\n"
    "\n"
    "Reads project.json and every level, template and JSON asset of the content folder DIR\n"
    "(default: this build's content/) and prints every error and warning found, one per line,\n"
    "each naming the file, the place in it and what to do. Each level of the build list, and\n"
    "each scene file with a level controller, is judged playable as well: its recipe's stages,\n"
    "something in the level that completes each one, the counts they need, and the components\n"
    "that broadcast the stages and carry their reports.\n"
    "\n"
    "  --strict       warnings count as errors\n"
    "  --play         then plays every level of the build list with the bot, headless, seeds\n"
    "                 1 to K (--seeds, default 3) in J processes at a time (--jobs, default:\n"
    "                 the cores, at most 4), and lists each run that does not finish with the\n"
    "                 right result, with the bot's stuck line\n"
    "  --content DIR  content folder, as for the other commands; DIR alone says the same\n"
    "\n"
    "Exit status: 0 when the content is clean (and every level played to its end), 2 when it\n"
    "has errors, a level cannot be finished or the command line is bad.\n";

// Prints each finding once: a fault reached along two roads (say, a template used by two
// levels) is listed once. Returns how many were printed.
std::size_t PrintOnce(const ContentErrors& findings, const char* kind) {
  // The set lasts for one call, so a text found among both the errors and the warnings is printed
  // and counted once in each.
  std::set<std::string> printed;
  for (const auto& e : findings.All()) {
    std::string line = e.Text();
    if (printed.insert(line).second) std::printf("%s: %s\n", kind, line.c_str());
  }
  return printed.size();
}

// Only 1 takes the singular: "1 error", but "0 files" and "2 files".
std::string Plural(std::size_t n, const char* noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

// Reads an optional count from 1 to max. An absent option succeeds and leaves `out` alone, which
// keeps the caller's default; a bad one prints its own message, so the caller only has to return.
bool ReadCount(const CommandLine& cl, const char* option, long long max, int& out) {
  if (!cl.Has(option)) return true;
  long long v = 0;
  if (!ParseInteger(cl.values.at(option), 1, max, v)) {
    std::fprintf(stderr, "robogrip check: %s takes a whole number from 1 to %lld, got '%s'\n", option, max,
                 cl.values.at(option).c_str());
    return false;
  }
  // The cast loses nothing as long as callers keep max within int; they pass 1000 and 64.
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int CheckCommand(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args, {"--content", "--seeds", "--jobs"}, cl, error, {"--strict", "--play"})) {
    std::fprintf(stderr, "robogrip check: %s\n(see robogrip check --help)\n", error.c_str());
    return kExitUsage;
  }
  if (cl.help) {
    std::fputs(kCheckHelp, stdout);
    return kExitOk;
  }
  // The folder may come by option or as a bare argument, and the two are counted together.
  if (cl.positional.size() + (cl.Has("--content") ? 1 : 0) > 1) {
    // Names the surplus one: for "a b" it is "b", and for "--content a b" it is the lone bare
    // argument "b".
    const std::string& other = cl.positional.size() > 1 ? cl.positional[1] : cl.positional[0];
    std::fprintf(stderr, "robogrip check: one content folder at most, got '%s' as well\n", other.c_str());
    return kExitUsage;
  }
  if ((cl.Has("--seeds") || cl.Has("--jobs")) && !cl.Has("--play")) {
    std::fputs("robogrip check: --seeds and --jobs go with --play\n", stderr);
    return kExitUsage;
  }
  PlayCheckOptions play;
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound: 0 gives 1
  // job, 2 gives 2 and 16 gives 4. This default must be set before ReadCount, which overwrites it
  // only when --jobs is given.
  play.jobs = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  if (!ReadCount(cl, "--seeds", 1000, play.seeds) || !ReadCount(cl, "--jobs", 64, play.jobs)) return kExitUsage;
  const std::string dir = cl.Has("--content")     ? cl.values["--content"]
                          : cl.positional.empty() ? DefaultContentDir()
                                                  : cl.positional[0];
  // Reached by an explicit empty argument, which differs from leaving the folder out.
  if (dir.empty()) {
    std::fputs("robogrip check: the content folder is an empty name\n", stderr);
    return kExitUsage;
  }

  RegisterAllTypes();
  // The playability judge is passed in as a callback, so the platform's content check can apply a
  // rule that belongs to the game.
  ContentCheckReport report = ContentCheck::Run(dir, JudgeLevelPlayability);
  const bool strict = cl.Has("--strict");
  const std::size_t errors = PrintOnce(report.errors, "error");
  const std::size_t warnings = PrintOnce(report.warnings, strict ? "error" : "warning");
  // Both numbers count distinct printed lines, so the total matches the list above it: 2 errors
  // and 3 warnings make 5 faults under --strict and 2 otherwise.
  const std::size_t faults = errors + (strict ? warnings : 0);
  if (faults > 0) {
    std::printf("failed: %s in %s (%s read)\n", Plural(faults, "error").c_str(), dir.c_str(),
                Plural(report.files, "file").c_str());
    return kExitContent;
  }
  // Warnings can remain here only without --strict, as in "ok: 12 files, 1 warning"; with none,
  // the second part is empty.
  std::printf("ok: %s%s\n", Plural(report.files, "file").c_str(),
              warnings ? (", " + Plural(warnings, "warning")).c_str() : "");
  if (!cl.Has("--play")) return kExitOk;
  // Set this late because the folder is resolved after the play options are read; the bot then
  // plays the same folder that was just checked.
  play.contentDir = dir;
  return PlayCheck::Run(play) ? kExitOk : kExitContent;
}

}  // namespace rg::app
