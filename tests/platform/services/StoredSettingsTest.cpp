/*
 * Checks how settings are kept in a JSON file: what is read, what happens to a file that cannot be
 * used, and what a save leaves behind. Reads answer from a copy in memory loaded on first use,
 * whereas a change starts from what the file holds at that moment and writes it out whole. A good
 * save also leaves a backup, from which a damaged file is restored. Faults are real ones, made
 * with blocked paths, links, size limits and a system call filter, in a child process where they
 * would otherwise harm the test run.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class StoredSettingsTest : public ::testing::Test {
 protected:
  // Each call gives a new object with nothing loaded yet, which stands for another start of the
  // game on the same directory.
  StoredSettings Open() { return StoredSettings(dir.Path()); }
  std::vector<std::string> Warnings() const { return log.Texts(LogLevel::Warning); }
  std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }

  TempDataDir dir;
  LogCapture log;
};

TEST_F(StoredSettingsTest, ValuesSurviveRewritesAndAReloadFromDisk) {
  {
    auto settings = Open();
    settings.SetInt("Coins", 120);
    settings.SetInt("Coins", 270);
    settings.SetInt("Level", -3);
    EXPECT_EQ(settings.GetInt("Coins"), 270);
  }
  auto reloaded = Open();
  EXPECT_TRUE(reloaded.HasKey("Coins"));
  EXPECT_EQ(reloaded.GetInt("Coins", 0), 270);
  EXPECT_EQ(reloaded.GetInt("Level", 0), -3);
  EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json")), (nlohmann::json{{"Coins", 270}, {"Level", -3}}));
  EXPECT_THAT(dir.Entries(), ElementsAre("settings.json", "settings.json.backup")) << "no temporary file may remain";
  // After a finished save the backup holds the same bytes as the file, not the values before it.
  EXPECT_EQ(dir.Read("settings.json.backup"), dir.Read("settings.json"));
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StoredSettingsTest, MissingFileGivesDefaultsSilentlyAndTheFolderComesWithTheFirstWrite) {
  auto deep = dir / "share/robogrip";
  StoredSettings settings(deep);
  EXPECT_EQ(settings.GetInt("Coins", 0), 0);
  // The default is not remembered: the same missing key gives 0 and then 7.
  EXPECT_EQ(settings.GetInt("Coins", 7), 7);
  EXPECT_FALSE(settings.HasKey("Coins"));
  EXPECT_FALSE(std::filesystem::exists(dir / "share")) << "reading must not create anything";

  settings.SetInt("Coins", 50);
  struct stat st {};
  ASSERT_EQ(::stat(deep.c_str(), &st), 0);
  // Only the owner has access to the folder that the save made.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(StoredSettings(deep).GetInt("Coins"), 50);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StoredSettingsTest, Int32ExtremesLoad) {
  dir.Write("settings.json", R"({"Max": 2147483647, "Min": -2147483648})");
  auto settings = Open();
  EXPECT_EQ(settings.GetInt("Max"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be
  // written as an int literal.
  EXPECT_EQ(settings.GetInt("Min"), -2147483647 - 1);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StoredSettingsTest, UnreadableFileIsMovedAsideOnceAndDefaultsApply) {
  struct BadCase {
    const char* contents;
    const char* why;
  };
  // The second column is a part of the expected warning. The range cases lie just outside the
  // limits, 2147483648 being one above the largest value, and 270.0 is refused although it has no
  // fraction.
  const BadCase cases[] = {
      {R"({"Coins": 270)", "not valid JSON"},
      {"", "not valid JSON"},
      {"[270]", "expected a JSON object, got array"},
      {R"({"Coins": "270", "Level": 2})", R"(the value of "Coins" is a string, not an integer)"},
      {R"({"Coins": true})", "is a boolean"},
      {R"({"Coins": null})", "is null"},
      {R"({"Coins": 2147483648})", "outside the 32-bit integer range"},
      {R"({"Coins": -2147483649})", "outside the 32-bit integer range"},
      {R"({"Coins": 18446744073709551616})", "outside the 32-bit integer range"},
      {R"({"Coins": 270.0})", "floating-point"},
      // A number the parser cannot hold must not escape as an exception: the file is kept.
      {R"({"Coins": 5, "Volume": 1e999})", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    TempDataDir fresh;
    log.Clear();
    fresh.Write("settings.json", c.contents);
    StoredSettings settings(fresh.Path());
    EXPECT_EQ(settings.GetInt("Coins", 0), 0);
    // One case holds a good Level of 2 beside the bad Coins, and the default of 1 shows that it
    // was not taken over.
    EXPECT_EQ(settings.GetInt("Level", 1), 1) << "a bad file is dropped as a whole";
    EXPECT_FALSE(settings.HasKey("Coins"));
    EXPECT_THAT(fresh.Entries(), ElementsAre("settings.json.bad"));
    // The copy set aside has the original bytes, so the player's data can still be looked at or
    // mended.
    EXPECT_EQ(fresh.Read("settings.json.bad"), c.contents);
    ASSERT_THAT(Warnings(), ElementsAre(HasSubstr(c.why)));
    EXPECT_THAT(Warnings()[0], HasSubstr((fresh / "settings.json").string()));
    EXPECT_THAT(Warnings()[0], HasSubstr("settings.json.bad"));

    settings.SetInt("Coins", 50);
    // The bad file has been moved away, so its name is free and the next save works as usual.
    EXPECT_EQ(StoredSettings(fresh.Path()).GetInt("Coins"), 50);
    EXPECT_EQ(Warnings().size(), 1u) << "one warning, not one per use";
    EXPECT_THAT(Errors(), IsEmpty());
  }
}

TEST_F(StoredSettingsTest, EarlierAsideCopiesAreKept) {
  dir.Write("settings.json.bad", "first");
  dir.Write("settings.json", "second");
  // The file is moved aside at the first read, not when the object is made, so the read is needed
  // here.
  EXPECT_EQ(Open().GetInt("Coins"), 0);
  dir.Write("settings.json", "third");
  EXPECT_EQ(Open().GetInt("Coins"), 0);
  EXPECT_EQ(dir.Read("settings.json.bad"), "first");
  // The plain .bad name is taken, so a number is added, and it goes up until a free name is found.
  EXPECT_EQ(dir.Read("settings.json.bad.1"), "second");
  EXPECT_EQ(dir.Read("settings.json.bad.2"), "third");
  EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(StoredSettingsTest, ADamagedFileIsReplacedByTheLastSavesBackup) {
  // This save also writes the backup that the restore below depends on.
  Open().SetInt("Coins", 270);
  dir.Write("settings.json", R"({"Coins": 2)");  // torn by a disk fault
  auto settings = Open();
  EXPECT_EQ(settings.GetInt("Coins"), 270);
  ASSERT_THAT(Warnings(), ElementsAre(HasSubstr("restored the last save from")));
  EXPECT_THAT(Warnings()[0], HasSubstr("settings.json.backup"));
  // The torn file is still set aside even though its values could be restored.
  EXPECT_EQ(dir.Read("settings.json.bad"), R"({"Coins": 2)");
  // Written back, so that the next game finds the file again.
  EXPECT_EQ(Open().GetInt("Coins"), 270);
  EXPECT_EQ(Warnings().size(), 1u);

  // With the backup damaged too there is nothing to restore: the defaults, and both named.
  TempDataDir both;
  // Neither file can be parsed, so no step of the restore can succeed.
  both.Write("settings.json", "[");
  both.Write("settings.json.backup", "{");
  log.Clear();
  EXPECT_EQ(StoredSettings(both.Path()).GetInt("Coins", 0), 0);
  ASSERT_THAT(Warnings(), ElementsAre(HasSubstr("using the defaults")));
  EXPECT_THAT(Warnings()[0], HasSubstr("settings.json.backup' is unreadable too"));
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadCountsAsUnreadable) {
  // A directory under the file's name exists but cannot be read as a file. It is moved aside
  // whole, like a bad file.
  std::filesystem::create_directory(dir / "settings.json");
  EXPECT_EQ(Open().GetInt("Coins", 5), 5);
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("settings.json")));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "settings.json.bad"));

  // A FIFO would block a plain read for ever: it is refused at once and kept aside.
  log.Clear();
  // The name .bad is already taken by the directory from above, so the FIFO ends up as .bad.1.
  ASSERT_EQ(::mkfifo((dir / "settings.json").c_str(), 0600), 0);
  EXPECT_EQ(Open().GetInt("Coins", 5), 5);
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("FIFO")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "settings.json.bad.1"));
}

TEST_F(StoredSettingsTest, FailedWriteLogsAnErrorAndKeepsTheValueInMemory) {
  dir.Write("blocker", "");
  // The folder would have to lie below a regular file, so it cannot be made and the save must
  // fail.
  StoredSettings blocked(dir / "blocker/robogrip");
  blocked.SetInt("Coins", 50);
  EXPECT_EQ(blocked.GetInt("Coins"), 50);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("blocker")));
  // The error is the only line: the failed save adds no warning, and reading the value back adds
  // nothing.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(StoredSettingsTest, KeysStayInsideTheFile) {
  {
    auto settings = Open();
    // Keys are only JSON member names. If one were used as a path, this would write outside the
    // directory.
    settings.SetInt("../escape", 1);
    settings.SetInt("a/b", 2);
    settings.SetInt("quote\"d", 3);
  }
  EXPECT_THAT(dir.Entries(), ElementsAre("settings.json", "settings.json.backup"));
  auto reloaded = Open();
  EXPECT_EQ(reloaded.GetInt("../escape"), 1);
  EXPECT_EQ(reloaded.GetInt("a/b"), 2);
  EXPECT_EQ(reloaded.GetInt("quote\"d"), 3);
}

TEST_F(StoredSettingsTest, AnUnsavedValueOutlivesLaterReadsOfTheFile) {
  // In a child process, where a file size limit can make one save fail.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    auto settings = Open();
    settings.SetInt("Coins", 40);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
    // process could not raise it again for the later save.
    rlimit tiny{1, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    settings.SetInt("Coins", 70);
    // The child has its own copy of the log, so the error must be counted here and passed on
    // through the exit status.
    bool failedLoudly = Errors().size() == 1;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool kept = settings.GetInt("Coins") == 70;  // the file still says 40
    // This save starts from the file, which still says 40, yet it must carry the unsaved 70 along
    // with the new Level.
    settings.SetInt("Level", 4);
    ::_exit(failedLoudly && kept ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Both values are on disk, and the failed save has left no temporary file beside them.
  EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json")), (nlohmann::json{{"Coins", 70}, {"Level", 4}}));
  EXPECT_THAT(dir.Entries(), ElementsAre("settings.json", "settings.json.backup"));
}

TEST_F(StoredSettingsTest, EveryChangeStartsFromWhatTheFileHoldsNow) {
  // Two games on one data directory: each change is made to the file's current values.
  auto first = Open();
  auto second = Open();
  // This read fixes the first object's copy while there is no file yet, which the plain read
  // further down relies on.
  EXPECT_EQ(first.GetInt("Coins"), 0);
  EXPECT_EQ(second.AddInt("Coins", 50), 50);
  EXPECT_EQ(first.GetInt("Coins"), 0) << "a plain read answers from the copy read before";
  // The file holds the other object's 50, so the result is 150. Starting from the copy in memory
  // would give 100 and lose those coins.
  EXPECT_EQ(first.AddInt("Coins", 100), 150) << "a change starts from the file";
  EXPECT_EQ(first.GetInt("Coins"), 150);
  second.SetInt("Level", 2);
  EXPECT_EQ(Open().GetInt("Coins"), 150);
  EXPECT_EQ(Open().GetInt("Level"), 2);

  // Sums stop at the ends of the int range instead of wrapping.
  first.SetInt("Coins", 2147483600);
  // 2147483600 + 100 would be 2147483700, which is above the largest int, so the sum stops at
  // 2147483647.
  EXPECT_EQ(first.AddInt("Coins", 100), 2147483647);
  EXPECT_EQ(first.AddInt("Debt", -2147483647), -2147483647);
  // From -2147483647 only one more can be taken off before the lowest int is reached.
  EXPECT_EQ(first.AddInt("Debt", -100), -2147483647 - 1);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StoredSettingsTest, ASaveThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink) {
  struct Case {
    const char* what;
    const char* link;
    bool targetExists;
  };
  const Case cases[] = {
      {"a link to a file in another folder", "kept/coins.json", true},
      {"a link to a file not made yet", "kept/coins.json", false},
      {"a link to a link", "second-link", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir fresh;
    std::filesystem::create_directory(fresh / "kept");
    if (c.targetExists) fresh.Write("kept/coins.json", R"({"Coins": 20})");
    if (std::string(c.link) == "second-link") std::filesystem::create_symlink("kept/coins.json", fresh / "second-link");
    // A relative target is resolved from the folder that holds the link, so these names work
    // wherever the temporary directory is.
    std::filesystem::create_symlink(c.link, fresh / "settings.json");
    StoredSettings(fresh.Path()).AddInt("Coins", 30);
    // A rename onto the link's own name would put a plain file in its place and leave the real
    // file with old values.
    EXPECT_TRUE(std::filesystem::is_symlink(fresh / "settings.json"));
    // With a target the sum is 20 + 30 = 50; without one it starts from 0, and the save makes the
    // file at the end of the link.
    EXPECT_EQ(nlohmann::json::parse(fresh.Read("kept/coins.json")),
              (nlohmann::json{{"Coins", c.targetExists ? 50 : 30}}));
    EXPECT_THAT(Errors(), IsEmpty());
  }
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(StoredSettingsTest, ASaveWhoseDirectoryCannotBeFlushedIsKeptWithAWarning) {
#if defined(__x86_64__)
  // In a child process, where a seccomp filter fails every open of a directory: the flush
  // of the directory after the rename, and the directory's lock, which a save goes on without.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The filter first allows calls of any other architecture, whose numbers mean something else.
    // Then it lets through what is not openat, and finally tests the flags in the third argument:
    // with O_DIRECTORY set the call fails with EIO, otherwise it goes ahead. The jump counts are
    // relative to the next entry, so adding or removing an entry means counting them again.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // Without no-new-privileges an unprivileged process may not install a filter. The filter
    // cannot be taken off again, which is why it must stay in the child. Status 2 tells a failed
    // setup from a failed check.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
      ::_exit(2);
    auto settings = Open();
    settings.SetInt("Coins", 50);
    // The file itself was written and renamed, so the value counts as saved and the log has a
    // warning, not an error.
    const bool warned = Warnings().size() == 1 && Warnings()[0].find("cannot flush the directory") != std::string::npos;
    ::_exit(Errors().empty() && warned ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  // The parent has no filter, so it can read the directory normally and see what the save really
  // left.
  EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json")), (nlohmann::json{{"Coins", 50}}));
#else
  GTEST_SKIP() << "the fault is injected with an x86-64 seccomp filter";
#endif
}

TEST_F(StoredSettingsTest, WithoutADirectoryValuesLiveInMemory) {
  // No directory is given, so there is no file to load or save, and a change causes no error about
  // a failed write.
  StoredSettings memory;
  memory.SetInt("Coins", 9);
  EXPECT_EQ(memory.GetInt("Coins"), 9);
  EXPECT_TRUE(memory.FilePath().empty());
  EXPECT_THAT(log.Lines(), IsEmpty());
}

}  // namespace
}  // namespace rg::test
