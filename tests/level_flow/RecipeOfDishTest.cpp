/*
 * Writes small recipe files, loads them as RecipeOfDish through an AssetDatabase and checks either
 * the stages read or the first error text. The fixture registers the level flow types and creates
 * the recipes folder before a test body runs. One table drives the test, and an empty fault marks
 * a case that must load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "level_flow/LevelFlowTypes.h"
#include "level_flow/RecipeOfDish.h"
#include "platform/assets/AssetDatabase.h"

namespace rg::test {
namespace {

/// Recipe files in a content folder of their own.
class RecipeOfDishTest : public ::testing::Test {
 protected:
  RecipeOfDishTest() {
    RegisterLevelFlowTypes();
    std::filesystem::create_directories(dir_ / "recipes");
  }

  // The stream is a temporary, so the file is flushed and closed before the database reads it.
  // Each call overwrites the same r.json and builds a new database, so no earlier case's database
  // can answer for the new text. The result is null when the load fails or yields another type.
  std::shared_ptr<RecipeOfDish> Load(const std::string& json, ContentErrors& errors) {
    std::ofstream(dir_ / "recipes/r.json") << json;
    AssetDatabase db(dir_);
    std::string failure;
    auto asset = db.LoadAsset(std::type_index(typeid(RecipeOfDish)), "recipes/r.json", errors, failure);
    return std::dynamic_pointer_cast<RecipeOfDish>(asset);
  }

  TempDir folder_;  // one per test: CTest runs this file's tests in parallel
  const std::filesystem::path dir_ = folder_.Path();
};

TEST_F(RecipeOfDishTest, StagesAreReadByNameAndAnUnknownOneIsRefusedNamingFileAndField) {
  struct Case {
    const char* name;
    std::string json;
    std::vector<ControllerScene::Stage> stages;  // when read
    std::string fault;                           // in the message when refused
  };
  using S = ControllerScene::Stage;
  // Faults are matched as JSON paths with indices from zero: "FillBox" is the second stage, hence
  // "/_stages/1".
  const std::vector<Case> cases = {
      {"a packing recipe",
       R"({"isStrictRecipe": true, "_stages": ["None", "FillingBox", "ClosingBox", "Finish"]})",
       {S::None, S::FillingBox, S::ClosingBox, S::Finish},
       ""},
      {"no stages: the level could never end", R"({})", {}, "a recipe needs its stages"},
      {"unknown stage", R"({"_stages": ["None", "FillBox", "Finish"]})", {}, "/_stages/1"},
      {"a number instead of a name", R"({"_stages": [1]})", {}, "/_stages/0"},
      {"unknown field", R"({"stages": ["None"]})", {}, "/stages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ContentErrors errors;
    auto recipe = Load(c.json, errors);
    if (c.fault.empty()) {
      ASSERT_NE(recipe, nullptr) << (errors.Empty() ? "" : errors.Texts()[0]);
      EXPECT_EQ(recipe->Stages(), c.stages);
      continue;
    }
    EXPECT_EQ(recipe, nullptr);
    ASSERT_FALSE(errors.Empty());
    const std::string text = errors.Texts()[0];
    EXPECT_NE(text.find("recipes/r.json"), std::string::npos) << text;
    EXPECT_NE(text.find(c.fault), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace rg::test
