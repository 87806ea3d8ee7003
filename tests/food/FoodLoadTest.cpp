/*
 * Loads small scenes written as JSON text and checks how food components are validated: an
 * incomplete set-up must give an error that points at a field, and a complete one must give none.
 * The faulty scenes are rows of one table, run through the same loop. The accepted scenes are
 * built from the same fragments, which shows that the fragments themselves cause no error.
 */
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"

namespace rg::test {
namespace {

class FoodLoadTest : public EngineFixture {
 protected:
  // True when one of `errors` names `path` and says something containing `words`.
  static bool HasError(const std::vector<std::string>& errors, const std::string& path, const std::string& words) {
    // Path and words must occur in the same message; finding them in two different errors does not
    // count. Further errors are ignored, and an empty list gives false.
    for (const std::string& e : errors)
      if (e.find(path) != std::string::npos && e.find(words) != std::string::npos) return true;
    return false;
  }
};

// Faults in food level data, each refused with the file, the field and what is missing.
TEST_F(FoodLoadTest, MissingFoodPartsAreLoadErrorsNamingTheField) {
  struct Case {
    const char* what;
    std::string json;
    std::string path;
    std::string words;
  };
  // A piece is a child with a mesh. The marker nodes `a` and `b` have none and do not count, so
  // the row with one piece and two markers still falls short of 2.
  const std::string piece =
      R"({"name": "P", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
  // Holds three components, indexes 0 to 2, so a Pizza placed after it is `components/3` in the
  // expected path, while a Pizza alone on its node is `components/0`.
  const std::string toasted =
      R"({"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": ["materials/plate.json"]},
         {"type": "ToastedFoodObject"})";
  // The path tells where the error is reported, which need not be the absent part: the controller
  // with one piece has both markers, yet its error is at `pointForward1`.
  const Case cases[] = {
      {"a pizza without toppings",
       R"({"nodes": [{"name": "Plate", "children": [{"name": "Pizza", "components": [)" + toasted +
           R"(, {"type": "Pizza"}]}]}]})",
       "<json>: /nodes/0/children/0/components/3/pizzaToastObject", "no toppings"},
      {"a pizza without its base",
       R"({"nodes": [{"name": "Plate", "children": [{"name": "Pizza", "components": [{"type": "Pizza"}]},
           {"name": "Olive", "components": [)" + toasted + R"(]}]}]})",
       "<json>: /nodes/0/children/0/components/0/pizzaToastObject", "needs its base"},
      {"a sliceable food without its pre-cut copy",
       R"({"nodes": [{"id": "t", "components": [{"type": "SliceableFoodObject"}]}]})",
       "<json>: /nodes/0/components/0/slicedObjectPrefab", "pre-cut copy"},
      {"a cutting controller with one piece",
       R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting", "pointForward": "@a", "pointForward1": "@b"}],
           "children": [)" + piece + R"(, {"id": "a"}, {"id": "b"}]}]})",
       "<json>: /nodes/0/components/0/pointForward1", "needs at least 2"},
      {"a cutting controller without its end markers",
       R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting"}], "children": [)" + piece + "," + piece +
           R"(]}]})",
       "<json>: /nodes/0/components/0/pointForward", "end of the food"},
      {"a dish without its release area",
       R"({"nodes": [{"id": "d", "components": [{"type": "Dish", "radius": 0.1}]}]})",
       "<json>: /nodes/0/components/0/prefabAreaForReleaseFood", "release-area marker"},
      {"a dish with no radius",
       R"({"nodes": [{"id": "d", "components": [{"type": "Dish", "radius": 0, "prefabAreaForReleaseFood": "#area"}]}],
           "templates": {"area": {"name": "Area"}}})",
       "<json>: /nodes/0/components/0/radius", "above 0"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure; as the check below is an EXPECT, the remaining rows still run.
    SCOPED_TRACE(c.what);
    const std::vector<std::string> errors = LoadSceneJson(c.json);
    EXPECT_TRUE(HasError(errors, c.path, c.words)) << ::testing::PrintToString(errors);
  }
}

// Joins what the two refused pizzas had separately: the base on the Pizza's own node and a toasted
// sibling under the same parent as its topping.
TEST_F(FoodLoadTest, APizzaWithAToppingBesideItsBaseLoads) {
  const std::string toasted =
      R"({"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": ["materials/plate.json"]},
         {"type": "ToastedFoodObject"})";
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "Plate", "children": [
      {"name": "Pizza", "components": [)" + toasted + R"(, {"type": "Pizza"}]},
      {"name": "Olive", "components": [)" + toasted + R"(]}]}]})");
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// Two pieces are the fewest accepted, so this sits right at the limit, with both end markers
// given.
TEST_F(FoodLoadTest, ACompleteCuttingControllerLoads) {
  const std::string piece =
      R"({"name": "P", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
  const auto errors = LoadSceneJson(
      R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting", "pointForward": "@a", "pointForward1": "@b"}],
          "children": [)" + piece + "," + piece + R"(, {"id": "a"}, {"id": "b"}]}]})");
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace rg::test
