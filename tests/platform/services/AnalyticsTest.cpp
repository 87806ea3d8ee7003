/*
 * Lets Analytics append events to a file in a temporary data directory, then reads the lines back
 * and checks the log. One test covers successful appends with and without a clock, the other a
 * path that cannot be written and an instance with no path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(AnalyticsTest, AppendsOneJsonLinePerEventAfterWhatIsThere) {
  TempDataDir dir;
  LogCapture log;
  dir.Write("analytics.jsonl", "{\"event\":\"earlier\"}\n");
  std::int64_t now = 1700000000;
  // The clock steps on by one per event, giving the times 1700000000 and 1700000001. Without a
  // clock the event has no time field.
  Analytics stamped(dir.Path(), [&] { return now++; });
  stamped.LevelComplete(1);
  stamped.LevelComplete(3, 120);
  Analytics plain(dir.Path());
  plain.LevelComplete(12);

  auto lines = dir.Lines("analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{\"event\":\"earlier\"}");
  EXPECT_EQ(lines[1], R"({"event":"level_complete","level":1,"time":1700000000})");
  EXPECT_EQ(json::parse(lines[2]),
            (json{{"event", "level_complete"}, {"level", 3}, {"score", 120}, {"time", 1700000001}}));
  EXPECT_EQ(json::parse(lines[3]), (json{{"event", "level_complete"}, {"level", 12}}));
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(AnalyticsTest, AFailedAppendIsLoggedAndTheGameGoesOn) {
  TempDataDir dir;
  LogCapture log;
  // A regular file stands where a directory would be needed, so the path below it cannot be
  // created.
  dir.Write("blocker", "");
  Analytics blocked(dir / "blocker/robogrip");
  blocked.LevelComplete(2);
  EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre(HasSubstr("blocker")));

  Analytics dropped;
  dropped.LevelComplete(2);
  EXPECT_TRUE(dropped.FilePath().empty());
  // Still the one error from before: an instance without a file drops events silently.
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace rg::test
