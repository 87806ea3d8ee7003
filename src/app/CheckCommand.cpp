#include <cstdio>
#include <set>

#include "app/AllTypes.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "platform/assets/ContentCheck.h"

namespace rg::app {

namespace {

const char* const kCheckHelp =
    "usage: robogrip check [--content DIR | DIR]\n"
    "\n"
    "Reads project.json and every level, template and JSON asset of the content folder DIR\n"
    "(default: this build's content/) and prints every error found, one per line, each naming\n"
    "the file and the place in it.\n"
    "\n"
    "  --content DIR  content folder, as for the other commands; DIR alone says the same\n"
    "\n"
    "Exit status: 0 when the content is clean, 2 when it has errors or the command line is bad.\n";

}  // namespace

int CheckCommand(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args, {"--content"}, cl, error)) {
    std::fprintf(stderr, "robogrip check: %s\n(see robogrip check --help)\n", error.c_str());
    return kExitUsage;
  }
  if (cl.help) {
    std::fputs(kCheckHelp, stdout);
    return kExitOk;
  }
  if (cl.positional.size() + (cl.Has("--content") ? 1 : 0) > 1) {
    const std::string& other = cl.positional.size() > 1 ? cl.positional[1] : cl.positional[0];
    std::fprintf(stderr, "robogrip check: one content folder at most, got '%s' as well\n", other.c_str());
    return kExitUsage;
  }
  const std::string dir = cl.Has("--content")     ? cl.values["--content"]
                          : cl.positional.empty() ? DefaultContentDir()
                                                  : cl.positional[0];
  if (dir.empty()) {
    std::fputs("robogrip check: the content folder is an empty name\n", stderr);
    return kExitUsage;
  }

  RegisterAllTypes();
  ContentCheckReport report = ContentCheck::Run(dir);
  // A fault reached along two roads (say, a template used by two levels) is listed once.
  std::set<std::string> printed;
  for (const auto& e : report.errors.All()) {
    std::string line = e.Text();
    if (printed.insert(line).second) std::printf("error: %s\n", line.c_str());
  }
  if (!printed.empty()) {
    std::printf("failed: %zu error%s in %s (%zu file%s read)\n", printed.size(), printed.size() == 1 ? "" : "s",
                dir.c_str(), report.files, report.files == 1 ? "" : "s");
    return kExitContent;
  }
  std::printf("ok: %zu file%s\n", report.files, report.files == 1 ? "" : "s");
  return kExitOk;
}

}  // namespace rg::app
