/*
 * Feeds input scripts that are hard on a JSON parser to `run` and expects an orderly refusal, with
 * exit code 2 and a message naming the script.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ReplayInputTest, AHostileScriptEndsTheRunWithExitTwoAndAMessage) {
  TempDir dir;
  // The brackets balance, so the nesting depth of 60000 is the only thing wrong with this text.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  struct Case {
    const char* file;
    std::string text;
    const char* message;
  };
  // 1e999 is well-formed as a number but lies beyond the largest double, about 1.8e308.
  const Case cases[] = {
      {"huge.json", R"([{"t": 1e999, "tap": "interact"}])", "huge.json: not valid JSON: line 1"},
      {"deep.json", "[{\"t\": 1, \"stick\": " + deep + "}]", "deep.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    dir.Write(c.file, c.text);
    ProgramResult r = RunRobogrip("run --level 0 --frames 1 --input " + ShellQuote((dir.Path() / c.file).string()));
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr(c.message));
    EXPECT_THAT(r.output, Not(HasSubstr("internal error")));
  }
}

}  // namespace
}  // namespace rg::test
