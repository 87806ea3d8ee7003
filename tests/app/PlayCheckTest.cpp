#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kContent = fs::path(ROBOGRIP_SOURCE_DIR) / "content";

TEST(PlayCheckTest, EveryShippedLevelIsPlayedToItsEnd) {
  const ProgramResult r = RunRobogrip("check --strict --play --seeds 1 --jobs 2");
  EXPECT_EQ(r.exit, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("play: level 5 (levels/burger_onion.json): 1 of 1 seeds finished"));
  EXPECT_THAT(r.output, HasSubstr("play: ok: every level of the build list finished on seeds 1 to 1"));
}

// A table without its top lets the food fall through: nothing a check of the file can tell,
// but the bot cannot finish, and the play says where it stuck.
TEST(PlayCheckTest, ALevelTheBotCannotFinishIsListedWithItsStuckLine) {
  TempDir dir;
  fs::copy(kContent, dir.Path(), fs::copy_options::recursive);
  const fs::path level = dir.Path() / "levels/burger_tomato.json";
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(level));
  for (auto& node : doc["nodes"])
    if (node.value("name", "") == "Table") node["components"] = nlohmann::json::array();
  std::ofstream(level) << doc.dump(1);
  // Only the level that changed is of interest: a project of it alone.
  std::ofstream(dir.Path() / "project.json") << R"({"buildList": ["levels/burger_tomato.json"], "layers": ["Default",
      "UI", "PackObjectWithShadow", "PackObject", "Utils"], "collisionMatrix": {"ignore": [["Utils", "PackObject"],
      ["Utils", "PackObjectWithShadow"]]}, "referenceResolution": [1080, 1920]})";

  const ProgramResult r = RunRobogrip("check --play --seeds 1 --content " + ShellQuote(dir.Path().string()));
  EXPECT_EQ(r.exit, 2) << r.output;
  EXPECT_THAT(r.output, HasSubstr("play: level 0 (levels/burger_tomato.json): 0 of 1 seeds finished\n"
                                  "  seed 1: autoplay: stuck: PutDownBunOnPlate:"));
  EXPECT_THAT(r.output, HasSubstr("play: failed: 1 of 1 runs did not finish with the right result"));
}

}  // namespace
}  // namespace rg::test
