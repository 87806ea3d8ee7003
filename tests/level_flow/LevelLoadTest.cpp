/*
 * Loads small JSON scenes and checks that missing or malformed fields of the level-flow components
 * are refused with an error that names their place. Load writes the given fields into a controller
 * inside an otherwise complete scene, so an error can be traced to those fields. Tests compare the
 * returned error list with the expected JSON path and part of the message; an empty list means the
 * level loaded.
 */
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
    // The scene text names components by type, so their types are registered before a test loads
    // anything.
    RegisterLevelFlowTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
  }
  /// A level whose controller has `fields`; its partners are all there.
  std::vector<std::string> Load(const std::string& fields) {
    // The text is pasted in straight after the type name, so `fields` must be empty or begin with
    // a comma. The controller is the fourth node and ControllerScene its third component, which is
    // why the tests look for "/nodes/3/components/2"; reordering the nodes here would break them.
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
  // Joins the partners except the named one. An empty name matches none of them, so the result is
  // the complete set.
  auto fieldsWithout = [&](const std::string& left) {
    std::string out;
    for (const auto& [name, value] : partners)
      if (name != left) out += ", \"" + name + "\": " + value;
    return out;
  };
  std::vector<std::string> complete = Load(fieldsWithout(""));
  // The message after << is evaluated only when the check fails, so the empty list is not indexed.
  EXPECT_TRUE(complete.empty()) << complete[0];

  for (const auto& [missing, value] : partners) {
    SCOPED_TRACE(missing);
    std::vector<std::string> errors = Load(fieldsWithout(missing));
    ASSERT_EQ(errors.size(), 1u) << errors[0];
    // Searching backwards from position 0 can match at the very start only, so this tests the
    // prefix of the message.
    EXPECT_EQ(errors[0].rfind("<json>: /nodes/3/components/2/" + missing + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("needs"), std::string::npos) << errors[0];
  }
}

TEST_F(LevelLoadTest, HudAndCompletionViewPartnersAreRequiredToo) {
  std::vector<std::string> errors = LoadSceneJson(R"({"nodes": [
    {"components": [{"type": "ControllerUI"}]},
    {"active": false, "components": [{"type": "ViewComplete"}]}
  ]})");
  // One load reports the problems of both nodes together, in this order, instead of stopping at
  // the first.
  std::vector<std::string> expectedPlaces = {
      "/nodes/0/components/0/controllerSwipe", "/nodes/0/components/0/canvasMenuPrefab",
      "/nodes/0/components/0/openMenu",        "/nodes/0/components/0/coinsText",
      "/nodes/1/components/0/great",           "/nodes/1/components/0/audioClip",
  };
  ASSERT_EQ(errors.size(), expectedPlaces.size());
  for (std::size_t i = 0; i < errors.size(); ++i)
    EXPECT_NE(errors[i].find(expectedPlaces[i]), std::string::npos) << errors[i];
}

// Equal neighbours such as 30, 30 are refused like falling ones, and the first time must be above
// 0.
TEST_F(LevelLoadTest, StarTimesAreThreeIncreasingTimesOrAbsent) {
  const std::string partners =
      R"(, "controllerUi": "@hud:ControllerUI", "controllerRestart": "@restart:ControllerRestart",
      "viewComplete": "@view:ViewComplete", "recipeOfDish": "recipes/sample.json")";
  struct Case {
    const char* starTimes;  // the field as written, "" for none
    const char* problem;    // part of the error, "" for a level that loads
  };
  const Case cases[] = {
      {"", ""},
      {"[30, 60, 120]", ""},
      {"[30, 60]", "needs 3 times"},
      {"[30, 60, 120, 240]", "needs 3 times"},
      {"[60, 30, 120]", "must increase"},
      {"[30, 30, 120]", "must increase"},
      {"[0, 30, 120]", "above 0"},
      {"[-5, 30, 120]", "above 0"},
      {"[30, \"a minute\", 120]", "expected a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.starTimes);
    const std::string field = *c.starTimes ? std::string(", \"starTimes\": ") + c.starTimes : "";
    std::vector<std::string> errors = Load(partners + field);
    if (!*c.problem) {
      EXPECT_TRUE(errors.empty()) << errors[0];
      continue;
    }
    ASSERT_FALSE(errors.empty());
    // The prefix ends without a colon, unlike in the partner test, so an error placed on a single
    // element of the list, such as the one that is not a number, matches as well.
    EXPECT_EQ(errors[0].rfind("<json>: /nodes/3/components/2/starTimes", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace rg::test
