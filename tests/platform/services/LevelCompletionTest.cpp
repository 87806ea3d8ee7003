/*
 * Checks that a finished level's coins, level count and event line stay in step on disk, also when
 * the process is killed or several share one directory. Record and Recover open new service
 * objects on each call, so every step starts from the files as a new game would. The event's seq
 * is compared with the stored LevelsCompleted: an event one ahead of the count belongs to a save
 * that never finished, and recovery takes it out. The later tests use forked children to get real
 * kills and real contention.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/LevelCompletion.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

using nlohmann::json;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kSettings = "settings.json";
constexpr const char* kEvents = "analytics.jsonl";
constexpr const char* kBackup = "settings.json.backup";

// Returns the new coin total. Nothing is carried over in memory between calls, so a total that
// comes out right was read from disk.
int Record(const TempDataDir& dir, int level, int coins) {
  StoredSettings settings(dir.Path());
  Analytics analytics(dir.Path());
  return LevelCompletion::Record(settings, analytics, level, "Coins", coins);
}

void Recover(const TempDataDir& dir) {
  StoredSettings settings(dir.Path());
  Analytics analytics(dir.Path());
  LevelCompletion::Recover(settings, analytics);
}

/// Waits for `child`; true when it exited with status 0.
bool ExitedCleanly(pid_t child) {
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LevelCompletionTest, TheEventAndTheCoinsAreStoredTogetherAndNumbered) {
  TempDataDir dir;
  LogCapture log;
  dir.Write(kSettings, R"({"Coins": 120})");
  EXPECT_EQ(Record(dir, 3, 150), 270);
  EXPECT_EQ(Record(dir, 1, 50), 320);
  // 120 + 150 + 50 = 320, and the two levels match the highest seq in the events.
  EXPECT_EQ(json::parse(dir.Read(kSettings)), (json{{"Coins", 320}, {"LevelsCompleted", 2}}));
  EXPECT_THAT(dir.Lines(kEvents), ElementsAre(R"({"event":"level_complete","level":3,"seq":1})",
                                              R"({"event":"level_complete","level":1,"seq":2})"));
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(LevelCompletionTest, ANegativeStoredTotalCountsFromZeroWithOneWarning) {
  TempDataDir dir;
  LogCapture log;
  dir.Write(kSettings, R"({"Coins": -100})");
  StoredSettings settings(dir.Path());
  EXPECT_EQ(settings.GetCount("Coins"), 0);
  // The second read must give the same answer without a second warning.
  EXPECT_EQ(settings.GetCount("Coins"), 0);
  EXPECT_THAT(log.Texts(LogLevel::Warning),
              ElementsAre(::testing::AllOf(HasSubstr((dir / kSettings).string()), HasSubstr("-100"))));
  // The sum starts from 0, not from -100, so 50 coins give 50.
  EXPECT_EQ(Record(dir, 1, 50), 50);
  EXPECT_EQ(json::parse(dir.Read(kSettings))["Coins"], 50);
}

TEST(LevelCompletionTest, RecoveryRemovesWhatAKilledSaveLeftAndNothingElse) {
  const std::string first = R"({"event":"level_complete","level":1,"seq":1})";
  const std::string second = R"({"event":"level_complete","level":2,"seq":2})";
  // No seq: such a line cannot be compared with LevelsCompleted, so recovery has no ground to
  // remove it.
  const std::string older = R"({"event":"level_complete","level":4})";
  struct Case {
    const char* name;
    std::string settings;  // empty: no settings file
    std::string eventsBefore, eventsAfter;
    bool warns;
  };
  // With LevelsCompleted at 1, the event with seq 2 was written but its coins were not, so it goes
  // with a warning. A half-written line goes silently. With no settings at all, a single event
  // with seq 1 fits a first save that was killed, but two events cannot come from one killed save,
  // so they are taken as history and kept.
  const Case cases[] = {
      {"all committed", R"({"Coins": 150, "LevelsCompleted": 2})", first + "\n" + second + "\n",
       first + "\n" + second + "\n", false},
      {"killed before the commit", R"({"Coins": 50, "LevelsCompleted": 1})", first + "\n" + second + "\n", first + "\n",
       true},
      {"killed before the first commit", "", first + "\n", "", true},
      {"killed inside the line", R"({"Coins": 50, "LevelsCompleted": 1})", first + "\n{\"event\":\"lev", first + "\n",
       false},
      {"lines of an older game are kept", R"({"Coins": 50})", older + "\n", older + "\n", false},
      {"settings lost, history kept", "", first + "\n" + second + "\n", first + "\n" + second + "\n", false},
      {"unreadable settings go aside, history kept", "{\"Coins\": 1e999}", first + "\n" + second + "\n",
       first + "\n" + second + "\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    LogCapture log;
    if (!c.settings.empty()) dir.Write(kSettings, c.settings);
    dir.Write(kEvents, c.eventsBefore);
    Recover(dir);
    EXPECT_EQ(dir.Read(kEvents), c.eventsAfter);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.warns ? 1u : 0u);
  }
}

TEST(LevelCompletionTest, TemporariesOfAKilledSaveGoAtTheNextStart) {
  TempDataDir dir;
  LogCapture log;
  dir.Write(kSettings, R"({"Coins": 50})");
  // Only names that begin with the settings file's own name and .tmp- are cleared away. The other
  // .tmp- file belongs to something else and must survive.
  dir.Write("settings.json.tmp-Ab12Cd", R"({"Coins": 1)");
  dir.Write("settings.json.tmp-Zz99Yy", "");
  dir.Write("notes.tmp-keep", "not ours");
  Services::Configure(dir.Path());
  EXPECT_THAT(dir.Entries(), ElementsAre("notes.tmp-keep", kSettings));
  EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre(HasSubstr("removed 2 temporary files")));
  EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 50);
  Services::Reset();

  TempDataDir fresh;
  Services::Configure(fresh / "not/yet/made");
  EXPECT_THAT(fresh.Entries(), IsEmpty()) << "starting creates nothing";
  Services::Reset();
}

TEST(LevelCompletionTest, GamesSharingADataDirectoryLoseNoCoins) {
  TempDataDir dir;
  constexpr int kGames = 4, kLevelsEach = 20, kCoins = 50;
  std::vector<pid_t> games;
  for (int g = 0; g < kGames; ++g) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors, so its copy of dir is not torn
    // down while the other games still use the directory.
    if (child == 0) {
      for (int i = 0; i < kLevelsEach; ++i) Record(dir, g + 1, kCoins);
      ::_exit(0);
    }
    games.push_back(child);
  }
  // The files are read only after all the children have ended; before that the totals could still
  // grow.
  for (pid_t game : games) EXPECT_TRUE(ExitedCleanly(game));
  constexpr int kLevels = kGames * kLevelsEach;
  // 4 games of 20 levels make 80 levels and 80 * 50 = 4000 coins. A read and write of the total
  // that were not one step across processes would lose some of them.
  EXPECT_EQ(json::parse(dir.Read(kSettings)), (json{{"Coins", kLevels * kCoins}, {"LevelsCompleted", kLevels}}));
  EXPECT_EQ(dir.Lines(kEvents).size(), static_cast<std::size_t>(kLevels));
  EXPECT_THAT(dir.Entries(), ElementsAre(kEvents, kSettings, kBackup));
}

TEST(LevelCompletionTest, AKillAtAnyMomentLeavesTheOldOrTheNewTotal) {
  // A child records levels of one coin each in a loop and says on a pipe which total it is
  // about to store; it is killed at a random moment, and the next start must find that total
  // or the one before, with as many events as levels and no temporary file.
  TempDataDir dir;
  // The fixed seed repeats the delays, though where each kill lands still depends on scheduling.
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  constexpr int kKills = 300;
  int total = 0, killedMidway = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      for (int next = total + 1;; ++next) {
        // The total is announced before it is stored, so at the kill the last number on the pipe
        // is at most one ahead of the disk.
        if (::write(pipeEnds[1], &next, sizeof next) != sizeof next) ::_exit(1);
        Record(dir, 1, 1);
      }
    }
    ::close(pipeEnds[1]);
    // The kill lands at a random moment after the child has begun its first save.
    int announced = total;
    // Blocks until the child has announced its first total, so a kill never comes before there is
    // a save to interrupt.
    ASSERT_EQ(::read(pipeEnds[0], &announced, sizeof announced), static_cast<ssize_t>(sizeof announced));
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child may have announced more totals during the delay. They stay readable after its
    // death, and the loop ends at end of file because the parent has closed its own write end.
    for (int next; ::read(pipeEnds[0], &next, sizeof next) == sizeof next;) announced = next;
    ::close(pipeEnds[0]);

    Recover(dir);
    SCOPED_TRACE("kill " + std::to_string(kill) + ", about to store " + std::to_string(announced));
    // Settings may be missing only while no earlier round has stored anything; later, a missing
    // file must fail the parse below.
    const bool neverStored = total == 0 && !std::filesystem::exists(dir / kSettings);
    json stored = neverStored ? json::object() : json::parse(dir.Read(kSettings), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << dir.Read(kSettings);
    const int coins = stored.value("Coins", 0);
    // With 7 announced, 7 means that the save was complete and 6 that it was not. Anything else is
    // a lost or doubled coin.
    ASSERT_TRUE(coins == announced || coins == announced - 1) << coins;
    killedMidway += coins != announced;
    EXPECT_EQ(stored.value("LevelsCompleted", 0), coins);
    ASSERT_EQ(dir.Lines(kEvents).size(), static_cast<std::size_t>(coins));
    if (!neverStored) {
      // A kill between the save and its backup's leaves the backup a save behind (or none).
      ASSERT_THAT(dir.Entries(), AnyOf(ElementsAre(kEvents, kSettings), ElementsAre(kEvents, kSettings, kBackup)));
    }
    // The next child goes on from what the disk holds, not from what was announced.
    total = coins;
  }
  EXPECT_GT(total, 0);
  // Without this the test could pass with each kill falling after a finished save, and recovery
  // would never be tried.
  EXPECT_GT(killedMidway, 0) << "some kills should land inside a save";
}

}  // namespace
}  // namespace rg::test
