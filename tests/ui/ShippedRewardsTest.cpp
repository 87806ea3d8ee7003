#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level_flow/LevelFlowTypes.h"
#include "platform/assets/Project.h"
#include "ui/UiTexts.h"

namespace rg::test {
namespace {

// Every component of `type` anywhere in a level file.
void CollectComponents(const nlohmann::json& node, const std::string& type, std::vector<nlohmann::json>& out) {
  if (node.is_object()) {
    if (node.value("type", "") == type) out.push_back(node);
    for (const auto& [key, value] : node.items()) CollectComponents(value, type, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectComponents(value, type, out);
  }
}

// A player sees every level of the build list by its name in the menu, earns stars on it and
// ends it with the camera on the result.
TEST(ShippedRewardsTest, EveryLevelOfTheBuildListHasANameStarTimesAndAFinishViewOfItsResult) {
  RegisterLevelFlowTypes();
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  ASSERT_TRUE(project) << errors.Texts()[0];
  for (const std::string& level : project->BuildList()) {
    SCOPED_TRACE(level);
    const std::string name = std::filesystem::path(level).stem().string();
    for (auto language : {UiTexts::Language::Russian, UiTexts::Language::English}) {
      UiTexts::SetForced(language);
      EXPECT_NE(UiTexts::Find("level." + name), nullptr) << "no name for the level menu";
    }
    UiTexts::SetForced(std::nullopt);

    std::ifstream in(std::string(ROBOGRIP_CONTENT_DIR) + "/" + level);
    const nlohmann::json file = nlohmann::json::parse(in);
    std::vector<nlohmann::json> controllers, views;
    CollectComponents(file, "ControllerScene", controllers);
    CollectComponents(file, "PointViewCameraResult", views);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0].value("starTimes", nlohmann::json::array()).size(), 3u) << "no star times";
    EXPECT_EQ(views.size(), 1u) << "no finish viewpoint that frames the result";
  }
}

}  // namespace
}  // namespace rg::test
