#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "level_flow/ControllerScene.h"
#include "level_flow/LevelFlowTypes.h"
#include "level_flow/RecipeOfDish.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;

// Every "recipeOfDish" path named anywhere in a level file.
void CollectRecipePaths(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "recipeOfDish" && value.is_string()) out.insert(value.get<std::string>());
      CollectRecipePaths(value, out);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) CollectRecipePaths(value, out);
  }
}

// The game ships every stage it knows: each one but None and Finish is played by some level of
// the build list, so none of the stage code lies unused by the levels a player gets.
TEST(ShippedRecipesTest, EveryStageButNoneAndFinishIsInTheRecipeOfSomeLevelOfTheBuildList) {
  RegisterLevelFlowTypes();
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  ASSERT_TRUE(project) << errors.Texts()[0];
  AssetDatabase db(ROBOGRIP_CONTENT_DIR, project->Layers());

  std::set<Stage> played;
  for (const std::string& level : project->BuildList()) {
    SCOPED_TRACE(level);
    std::ifstream in(std::string(ROBOGRIP_CONTENT_DIR) + "/" + level);
    std::set<std::string> recipes;
    CollectRecipePaths(nlohmann::json::parse(in), recipes);
    ASSERT_EQ(recipes.size(), 1u) << "a level names one recipe";
    std::string failure;
    auto asset = db.LoadAsset(std::type_index(typeid(RecipeOfDish)), *recipes.begin(), errors, failure);
    auto recipe = std::dynamic_pointer_cast<RecipeOfDish>(asset);
    ASSERT_NE(recipe, nullptr) << failure;
    played.insert(recipe->Stages().begin(), recipe->Stages().end());
  }

  std::string missing;
  for (const StageInfo& info : kStages)
    if (info.stage != Stage::None && info.stage != Stage::Finish && !played.count(info.stage))
      missing += " " + std::string(info.name);
  EXPECT_EQ(missing, "") << "stages that no level of the build list plays";
}

}  // namespace
}  // namespace rg::test
