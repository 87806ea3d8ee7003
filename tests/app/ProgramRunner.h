#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "fixtures/TempDir.h"

namespace rg::test {

/// What a run of the built program gave.
struct ProgramResult {
  int exit = -1;
  std::string output;  // standard output and standard error together
};

/// Runs a shell command line, its standard input empty, and collects what it printed.
inline ProgramResult RunCommand(const std::string& commandLine) {
  ProgramResult r;
  const std::string command = commandLine + " 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

/// Runs the built program with `args` (already quoted for the shell); `environment` goes
/// before it on the command line, e.g. "env -u DISPLAY". Every run keeps its settings and
/// analytics in a data directory of the test binary's own, never the player's.
inline ProgramResult RunRobogrip(const std::string& args, const std::string& environment = {}) {
  static const TempDir dataDir;
  return RunCommand("ROBOGRIP_DATA_DIR='" + dataDir.Path().string() + "' " + environment + " '" ROBOGRIP_BINARY "' " +
                    args);
}

/// `s` in single quotes for the shell.
inline std::string ShellQuote(const std::string& s) { return "'" + s + "'"; }

/// The bot's play of the level file at `levelPath` with `seed`; `flags` go before the seed.
inline ProgramResult AutoplaySeed(const std::string& levelPath, int seed, const std::string& flags = {}) {
  return RunRobogrip("autoplay --scene " + ShellQuote(levelPath) + flags + " --seed " + std::to_string(seed));
}

/// How many lines of `text` are exactly `line`.
inline int CountLines(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

}  // namespace rg::test
