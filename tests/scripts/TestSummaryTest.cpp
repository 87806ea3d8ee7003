/*
 * Runs the summary shell script on small made-up logs and compares its complete output and its
 * exit code with what each case expects.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

// scripts/test-summary.sh on CTest logs: one line per build and the total.
TEST(TestSummaryTest, EachBuildGetsOneLineOfPassedAndFailedAndTheTotalFollows) {
  TempDir dir;
  dir.Write("clean.log",
            "Test project /x\n    Start 1: A\n1/2 Test #1: A ... Passed\n\n"
            "100% tests passed, 0 tests failed out of 529\n\nTotal Test time (real) =  10.3 sec\n");
  // The last number in CTest's line is the total and not the passes: 530 - 2 = 528 passed, which
  // together with the clean log's 529 gives the 1057 expected below.
  dir.Write("failing.log",
            "99% tests passed, 2 tests failed out of 530\n\nThe following tests FAILED:\n"
            "\t 12 - A.B (Failed)\n");
  dir.Write("broken.log", "FAILED: CMakeFiles/robogrip.dir/src/app/main.cpp.o\nninja: build stopped\n");
  struct Case {
    const char* name;
    std::string logs;  // NAME=FILE arguments
    int exit;
    std::string output;
  };
  const std::string d = dir.Path().string() + "/";
  const Case cases[] = {
      {"both clean", "release=" + d + "clean.log debug=" + d + "clean.log", 0,
       "release: 529 passed, 0 failed\ndebug: 529 passed, 0 failed\ntotal: 1058 passed, 0 failed\n"},
      {"failures in one", "release=" + d + "clean.log debug=" + d + "failing.log", 1,
       "release: 529 passed, 0 failed\ndebug: 528 passed, 2 failed\ntotal: 1057 passed, 2 failed\n"},
      {"a build that failed", "release=" + d + "broken.log debug=" + d + "clean.log", 1,
       "release: no test results (see " + d +
           "broken.log)\ndebug: 529 passed, 0 failed\n"
           "total: 529 passed, 0 failed\n"},
      {"a missing log", "release=" + d + "none.log", 1,
       "release: no test results (see " + d + "none.log)\ntotal: 0 passed, 0 failed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The script path is quoted but the logs are not, so that the shell splits them into separate
    // NAME=FILE arguments; the temporary path must therefore hold no spaces. Errors are merged
    // into the output, so a stray message from the script fails the comparison too.
    const std::string command = "'" ROBOGRIP_SOURCE_DIR "/scripts/test-summary.sh' " + c.logs + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // The pipe is read to its end first. A script killed by a signal has no exit code and yields
    // -1, which no case expects.
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit);
    EXPECT_EQ(output, c.output);
  }
}

}  // namespace
}  // namespace rg::test
