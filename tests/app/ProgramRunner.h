#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace rg::test {

/// What a run of the built program gave.
struct ProgramResult {
  int exit = -1;
  std::string output;  // standard output and standard error together
};

/// Runs the built program with `args` (already quoted for the shell); `environment` goes
/// before it on the command line, e.g. "env -u DISPLAY".
inline ProgramResult RunRobogrip(const std::string& args, const std::string& environment = {}) {
  ProgramResult r;
  const std::string command = environment + " '" ROBOGRIP_BINARY "' " + args + " 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

/// `s` in single quotes for the shell.
inline std::string ShellQuote(const std::string& s) { return "'" + s + "'"; }

}  // namespace rg::test
