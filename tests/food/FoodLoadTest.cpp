/*
 * Feeds small scenes written as JSON to the level loader and checks the errors it returns for food
 * components. One table-driven test holds broken scenes, each with the place and wording its error
 * must contain. Two further tests load sound counterparts, which shows that the rules do not
 * refuse good data. The last one loads the shipped pre-cut templates and inspects the cutting
 * controller that comes out of them. Scenes are assembled from shared JSON fragments, so a change
 * to a fragment reaches several cases.
 */
#include <string>
#include <vector>

#include "common/TransformStart.h"
#include "fixtures/EngineFixture.h"
#include "food/ControllerCutting.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace rg::test {
namespace {

class FoodLoadTest : public EngineFixture {
 protected:
  // True when one of `errors` names `path` and says something containing `words`.
  static bool HasError(const std::vector<std::string>& errors, const std::string& path, const std::string& words) {
    // Path and words must occur in the same error, so a right place with a wrong reason does not
    // pass. Further errors in the list are tolerated.
    for (const std::string& e : errors)
      if (e.find(path) != std::string::npos && e.find(words) != std::string::npos) return true;
    // Also the answer for an empty list, so a broken scene that loads without complaint fails its
    // case.
    return false;
  }
};

// Faults in food level data, each refused with the file, the field and what is missing.
TEST_F(FoodLoadTest, MissingFoodPartsAreLoadErrorsNamingTheField) {
  struct Case {
    const char* what;
    std::string json;
    // Starts with `<json>`, which stands where a file name would, then walks the scene with
    // indices from 0. In the first case the pizza node has MeshFilter, MeshRenderer,
    // ToastedFoodObject and Pizza, so the fault is at components/3; in the second, Pizza is the
    // sole component and sits at components/0.
    std::string path;
    std::string words;
  };
  // A whole cuttable piece: something to render plus its own body and collider.
  const std::string piece =
      R"({"name": "P", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"},
          {"type": "RigidBody"}, {"type": "BoxCollider"}]})";
  // Rendered, but without body or collider. Directly under the controller it counts as a piece and
  // is refused for the missing body; nested inside a piece it is not counted, so that case still
  // reports too few pieces.
  const std::string looks =
      R"({"name": "Looks", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
  // A run of components without the enclosing brackets, so that a case can append Pizza after it
  // or close the list there.
  const std::string toasted =
      R"({"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": ["materials/plate.json"]},
         {"type": "ToastedFoodObject"})";
  // Most cases break one rule and keep the rest of the scene plausible, so the expected error can
  // be told from others. The bare nodes a and b have no renderer and do not count as pieces: one
  // piece beside them is still short of 2. The stack's path ends in a colon and a space, which a
  // longer path such as components/0/field would not match. Values out of range sit outside the
  // limits quoted in the error, such as a spread of 2 against 0 to 1.
  const Case cases[] = {
      {"a pizza without toppings",
       R"({"nodes": [{"name": "Plate", "children": [{"name": "Pizza", "components": [)" + toasted +
           R"(, {"type": "Pizza"}]}]}]})",
       "<json>: /nodes/0/children/0/components/3/pizzaToastObject", "no toppings"},
      {"a pizza without its base",
       R"({"nodes": [{"name": "Plate", "children": [{"name": "Pizza", "components": [{"type": "Pizza"}]},
           {"name": "Olive", "components": [)" +
           toasted + R"(]}]}]})",
       "<json>: /nodes/0/children/0/components/0/pizzaToastObject", "needs its base"},
      {"a pizza whose cheese would melt to nothing",
       R"({"nodes": [{"name": "Plate", "children": [{"name": "Pizza", "components": [)" + toasted +
           R"(, {"type": "Pizza", "meltedScale": [1.5, 0, 1.5]}]}, {"name": "Olive", "components": [)" + toasted +
           R"(]}]}]})",
       "<json>: /nodes/0/children/0/components/3/meltedScale", "above 0, up to 10"},
      {"a jar that scatters its seeds wider than a table",
       R"({"nodes": [{"id": "j", "components": [{"type": "JarSeasonings", "seedPrefab": "templates/seed.json",
           "pointSpawnSeed": "@j", "seedSpread": 2}]}]})",
       "<json>: /nodes/0/components/0/seedSpread", "from 0 to 1, got 2"},
      {"a sliceable food without its pre-cut copy",
       R"({"nodes": [{"id": "t", "components": [{"type": "SliceableFoodObject"}]}]})",
       "<json>: /nodes/0/components/0/slicedObjectPrefab", "pre-cut copy"},
      {"a cutting controller with one piece",
       R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting", "pointForward": "@a", "pointForward1": "@b"}],
           "children": [)" +
           piece + R"(, {"id": "a"}, {"id": "b"}]}]})",
       "<json>: /nodes/0/components/0/pointForward1", "needs at least 2"},
      {"a cutting controller whose one piece has a rendered child",
       R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting", "pointForward": "@a", "pointForward1": "@b"}],
           "children": [{"name": "P", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"},
           {"type": "RigidBody"}, {"type": "BoxCollider"}], "children": [)" +
           looks + R"(]}, {"id": "a"}, {"id": "b"}]}]})",
       "<json>: /nodes/0/components/0/pointForward1", "needs at least 2"},
      {"a cutting controller whose piece has no body",
       R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting", "pointForward": "@a", "pointForward1": "@b"}],
           "children": [)" +
           piece + "," + looks + R"(, {"id": "a"}, {"id": "b"}]}]})",
       "<json>: /nodes/0/components/0/pointForward1",
       "Looks' of the pre-cut copy needs its own rigid body and collider"},
      {"a cutting controller without its end markers",
       R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting"}], "children": [)" + piece + "," + piece +
           R"(]}]})",
       "<json>: /nodes/0/components/0/pointForward", "end of the food"},
      {"a stack without slices, reported at the stack and not at a field it inherits",
       R"({"nodes": [{"id": "s", "components": [{"type": "StackPreparedFoodObject"}]}]})",
       "<json>: /nodes/0/components/0: ", "a stack needs its own rigid body"},
      {"a dish without its release area",
       R"({"nodes": [{"id": "d", "components": [{"type": "Dish", "radius": 0.1}]}]})",
       "<json>: /nodes/0/components/0/prefabAreaForReleaseFood", "release-area marker"},
      {"a dish with no radius",
       R"({"nodes": [{"id": "d", "components": [{"type": "Dish", "radius": 0, "prefabAreaForReleaseFood": "#area"}]}],
           "templates": {"area": {"name": "Area"}}})",
       "<json>: /nodes/0/components/0/radius", "from 0.005 to 2, got 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> errors = LoadSceneJson(c.json);
    // EXPECT lets the remaining cases run after a failure, and the printed list shows what the
    // loader said instead.
    EXPECT_TRUE(HasError(errors, c.path, c.words)) << ::testing::PrintToString(errors);
  }
}

TEST_F(FoodLoadTest, APizzaWithAToppingBesideItsBaseLoads) {
  // The same components serve as base and as topping; what makes a node the pizza is the Pizza
  // component added to it.
  const std::string toasted =
      R"({"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": ["materials/plate.json"]},
         {"type": "ToastedFoodObject"})";
  // The olive is a sibling of the pizza under the plate, not its child. Together they supply what
  // the first two broken cases lack: a topping beside the base, and a base with its own
  // ToastedFoodObject.
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "Plate", "children": [
      {"name": "Pizza", "components": [)" +
                                    toasted + R"(, {"type": "Pizza"}]},
      {"name": "Olive", "components": [)" +
                                    toasted + R"(]}]}]})");
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(FoodLoadTest, ACompleteCuttingControllerLoads) {
  // The nested skin has a renderer but no body, and must be accepted as part of its piece rather
  // than refused as a piece without physics.
  const std::string piece =
      R"({"name": "P", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"},
          {"type": "RigidBody"}, {"type": "BoxCollider"}], "children": [{"name": "Skin",
          "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]}]})";
  // Two pieces are the fewest allowed. The controller names its end markers by id before they
  // appear in the text, so references have to resolve after the nodes are read.
  const auto errors = LoadSceneJson(
      R"({"nodes": [{"id": "c", "components": [{"type": "ControllerCutting", "pointForward": "@a", "pointForward1": "@b"}],
          "children": [)" +
      piece + "," + piece + R"(, {"id": "a"}, {"id": "b"}]}]})");
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// A slice's skin and rings are its looks: the shipped foods are cut into five slices by four
// strokes, and every slice is a piece that falls and is taken on its own, with a start pose
// and drag as every loose food has.
TEST_F(FoodLoadTest, TheShippedPreCutFoodsAreFiveSlicesCutByFourStrokes) {
  for (const char* file : {"templates/tomato_cut.json", "templates/onion_cut.json", "templates/salami_cut.json"}) {
    SCOPED_TRACE(file);
    // The scene is a single node that refers to the template, so whatever errors come back concern
    // the shipped file and what it pulls in.
    const auto errors = LoadSceneJson(std::string(R"({"nodes": [{"template": ")") + file + R"("}]})");
    // Ends the whole test, later files included, since the checks below need a scene that loaded.
    ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // Takes the first controller found, which relies on the previous file's controller no longer
    // being in the scene.
    const ControllerCutting* cutting = scene().FindFirstObjectOfType<ControllerCutting>();
    ASSERT_NE(cutting, nullptr);
    // Skins and rings are rendered too, so a number above 5 would mean that looks are being
    // counted as slices.
    EXPECT_EQ(cutting->MeshSlices().size(), 5u);
    // Strokes fall between neighbouring slices, so five slices take 5 - 1 = 4.
    EXPECT_EQ(cutting->NumSlice(), 4);
    // A slice that rolls off the table comes back (from its start pose) and does not roll far.
    for (const Ref<MeshRenderer>& piece : cutting->MeshSlices()) {
      EXPECT_NE(piece->Node().GetComponent<TransformStart>(), nullptr) << piece->Node().Path();
      // The body is used without a null check because the loader refuses a piece that has none,
      // and the load above gave no errors.
      EXPECT_GT(piece->Node().GetComponent<RigidBody>()->Drag(), 0.0f) << piece->Node().Path();
    }
  }
}

}  // namespace
}  // namespace rg::test
