#include <gtest/gtest.h>

#include "camera/CameraTypes.h"
#include "fixtures/EngineFixture.h"
#include "level_flow/LevelFlowTypes.h"
#include "ui/UiTypes.h"

namespace rg::test {
namespace {

class LevelLoadTest : public EngineFixture {
 protected:
  LevelLoadTest() {
    RegisterLevelFlowTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
  }
  /// A level whose controller has `fields`; its partners are all there.
  std::vector<std::string> Load(const std::string& fields) {
    return LoadSceneJson(R"({
      "nodes": [
        {"id": "hud", "components": [
          {"type": "Text"}, {"type": "Button"},
          {"type": "ControllerUI", "controllerSwipe": "@hud:ControllerUI", "canvasMenuPrefab": "#menu",
           "openMenu": "@hud:Button", "coinsText": "@hud:Text"}]},
        {"id": "restart", "components": [{"type": "ControllerRestart"}]},
        {"id": "view", "active": false,
         "components": [{"type": "ViewComplete", "great": "@view", "audioClip": "clips/complete.wav"}]},
        {"id": "controller", "components": [
          {"type": "ContainerChangeStateLevelListener"}, {"type": "ContainerChangerStateLevel"},
          {"type": "ControllerScene")" +
                         fields + R"(}]}
      ],
      "templates": {"menu": {"name": "Menu"}}
    })");
  }
};

TEST_F(LevelLoadTest, ALevelControllerWithoutARequiredPartnerIsRefusedNamingTheField) {
  const std::vector<std::pair<std::string, std::string>> partners = {
      {"controllerUi", R"("@hud:ControllerUI")"},
      {"controllerRestart", R"("@restart:ControllerRestart")"},
      {"viewComplete", R"("@view:ViewComplete")"},
      {"recipeOfDish", R"("recipes/sample.json")"},
  };
  auto fieldsWithout = [&](const std::string& left) {
    std::string out;
    for (const auto& [name, value] : partners)
      if (name != left) out += ", \"" + name + "\": " + value;
    return out;
  };
  std::vector<std::string> complete = Load(fieldsWithout(""));
  EXPECT_TRUE(complete.empty()) << complete[0];

  for (const auto& [missing, value] : partners) {
    SCOPED_TRACE(missing);
    std::vector<std::string> errors = Load(fieldsWithout(missing));
    ASSERT_EQ(errors.size(), 1u) << errors[0];
    EXPECT_EQ(errors[0].rfind("<json>: /nodes/3/components/2/" + missing + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("needs"), std::string::npos) << errors[0];
  }
}

TEST_F(LevelLoadTest, HudAndCompletionViewPartnersAreRequiredToo) {
  std::vector<std::string> errors = LoadSceneJson(R"({"nodes": [
    {"components": [{"type": "ControllerUI"}]},
    {"active": false, "components": [{"type": "ViewComplete"}]}
  ]})");
  std::vector<std::string> expectedPlaces = {
      "/nodes/0/components/0/controllerSwipe", "/nodes/0/components/0/canvasMenuPrefab",
      "/nodes/0/components/0/openMenu",        "/nodes/0/components/0/coinsText",
      "/nodes/1/components/0/great",           "/nodes/1/components/0/audioClip",
  };
  ASSERT_EQ(errors.size(), expectedPlaces.size());
  for (std::size_t i = 0; i < errors.size(); ++i)
    EXPECT_NE(errors[i].find(expectedPlaces[i]), std::string::npos) << errors[i];
}

}  // namespace
}  // namespace rg::test
