#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/LevelRun.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

// `play` without --level goes on with the first level of the build list the stored records
// do not show finished, the way the browser's page without ?level does.
TEST(FirstUnfinishedLevelTest, ALevelRunWithoutALevelStartsAtTheFirstUnfinishedOne) {
  struct Case {
    const char* name;
    const char* settings;  // "" for none stored
    bool firstUnfinished;
    long long level;
    int opened;
  };
  const Case cases[] = {
      {"a new player", "", true, 0, 0},
      {"two finished in order", R"({"Stars.packing1": 3, "Stars.burger_tomato": 0})", true, 0, 2},
      {"a gap", R"({"Stars.packing1": 1, "Stars.packing2": 2})", true, 0, 1},
      {"a record out of range counts, one of the wrong type is dropped",
       R"({"Stars.packing1": 9, "Stars.burger_tomato": "x"})", true, 0, 1},
      {"--level wins", R"({"Stars.packing1": 3})", false, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir data;
    if (*c.settings) data.Write("settings.json", c.settings);
    app::LevelOptions options;
    options.content = ROBOGRIP_CONTENT_DIR;
    options.dataDir = data.Path().string();
    options.firstUnfinished = c.firstUnfinished;
    options.level = c.level;
    int exitCode = -1;
    auto run = app::LevelRun::Start("play", options, exitCode);
    ASSERT_NE(run, nullptr) << exitCode;
    EXPECT_EQ(run->GetEngine().ActiveScene().BuildIndex(), c.opened);
    run.reset();
    Services::Reset();
  }
}

}  // namespace
}  // namespace rg::test
