#include "app/PlayCheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/Project.h"
#include "platform/codec/ContentError.h"

namespace rg::app {

namespace {

struct BotRun {
  int level = 0;
  int seed = 0;
  int status = -1;     // the exit status, or -1 when the process did not exit by itself
  std::string output;  // standard output and error together
  std::string Verdict() const;
};

// Runs the bot in a process of its own, without a shell: the content folder is passed as one
// argument whatever it holds.
void Play(const PlayCheckOptions& options, BotRun& run) {
  std::vector<std::string> args = {
      "robogrip",  "autoplay",        "--level", std::to_string(run.level), "--seed", std::to_string(run.seed),
      "--content", options.contentDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    run.output = "cannot make a pipe for the bot's output";
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec in a program with threads.
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ::execv(options.program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    run.output = "cannot start the bot";
    return;
  }
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line of the bot's output that says why a run failed: its stuck line, its wrong
// result, else its last line.
std::string BotRun::Verdict() const {
  std::string last;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (line.rfind("autoplay: stuck:", 0) == 0 || line.rfind("result: wrong", 0) == 0) return line;
    if (!line.empty()) last = line;
    start = end + 1;
  }
  const std::string how = status < 0 ? "the bot's process ended without an exit status (a crash)"
                                     : "the bot exited with status " + std::to_string(status);
  return last.empty() ? how : how + "; its last line: " + last;
}

}  // namespace

bool PlayCheck::Run(const PlayCheckOptions& options) {
  ContentErrors errors;
  const Project project = Project::Read(options.contentDir, errors);
  const auto& levels = project.BuildList();
  std::vector<BotRun> runs;
  for (std::size_t level = 0; level < levels.size(); ++level)
    for (int seed = 1; seed <= options.seeds; ++seed) {
      BotRun run;
      run.level = static_cast<int>(level);
      run.seed = seed;
      runs.push_back(run);
    }
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int j = 0; j < options.jobs; ++j)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < runs.size();) Play(options, runs[i]);
    });
  for (auto& w : workers) w.join();

  std::size_t failed = 0;
  for (std::size_t level = 0; level < levels.size(); ++level) {
    std::vector<const BotRun*> bad;
    for (const BotRun& run : runs)
      if (run.level == static_cast<int>(level) && run.status != 0) bad.push_back(&run);
    std::printf("play: level %zu (%s): %d of %d seeds finished\n", level, levels[level].c_str(),
                options.seeds - static_cast<int>(bad.size()), options.seeds);
    for (const BotRun* run : bad) std::printf("  seed %d: %s\n", run->seed, run->Verdict().c_str());
    failed += bad.size();
  }
  if (failed == 0) {
    std::printf("play: ok: every level of the build list finished on seeds 1 to %d\n", options.seeds);
    return true;
  }
  std::printf("play: failed: %zu of %zu runs did not finish with the right result\n", failed, runs.size());
  return false;
}

}  // namespace rg::app
