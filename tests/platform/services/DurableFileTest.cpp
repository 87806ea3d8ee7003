/*
 * Checks that file writes which fail or were cut short leave whole contents behind. Each test
 * brings about a real fault on disk (a target that cannot be replaced, a size limit, a torn last
 * line) and then reads the directory back. What counts is both the reported result and the bytes
 * that remain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/services/DurableFile.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(DurableFileTest, AFailedReplaceLeavesNoTemporaryBehind) {
  TempDataDir dir;
  std::filesystem::create_directories(dir / "settings.json/occupied");  // rename cannot replace it
  std::string error, warning;
  EXPECT_FALSE(WriteFileAtomically(dir / "settings.json", "{}", error, warning));
  EXPECT_THAT(error, HasSubstr("cannot replace"));
  EXPECT_THAT(dir.Entries(), ElementsAre("settings.json"));
}

TEST(DurableFileTest, AnAppendThatTheDiskCutsShortLeavesNoHalfLine) {
  // A file size limit stands in for a full disk: the write takes part of the line, then fails.
  TempDataDir dir;
  dir.Write("events.jsonl", "{\"a\":1}\n");
  // The limit holds for the whole process, so a child takes it on and the test process can still
  // write freely.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The file already holds 8 bytes, so a limit of 12 lets 4 bytes of the new line through before
    // the write fails.
    rlimit limit{12, 12};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    bool appended = AppendToFile(dir / "events.jsonl", "{\"b\":2, \"padding\": \"...............\"}\n", error);
    ::_exit(!appended && error.find("cannot append") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the append must report its failure";
  EXPECT_EQ(dir.Read("events.jsonl"), "{\"a\":1}\n");
}

TEST(DurableFileTest, TrimToWholeLinesCutsOnlyATornEnd) {
  struct Case {
    std::string before, after;
  };
  const std::string longLine(9000, 'x');
  const Case cases[] = {
      {"", ""},     {"a\nb\n", "a\nb\n"},      {"a\nb\n{\"eve", "a\nb\n"},
      {"torn", ""}, {"a\n" + longLine, "a\n"}, {longLine + "\n" + longLine, longLine + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.substr(0, 20));
    TempDataDir dir;
    dir.Write("f", c.before);
    std::string error;
    ASSERT_TRUE(TrimToWholeLines(dir / "f", error)) << error;
    EXPECT_EQ(dir.Read("f"), c.after);
  }
  TempDataDir empty;
  std::string error;
  // A file that does not exist has nothing to trim and counts as success.
  EXPECT_TRUE(TrimToWholeLines(empty / "missing", error));
}

}  // namespace
}  // namespace rg::test
