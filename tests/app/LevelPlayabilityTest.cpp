/*
 * Changes one file in a copy of the shipped content and expects that either the content check
 * names the fault or the level can still be played to its end. Each case carries its change as a
 * function over the parsed JSON; ChangedContent copies the folder, applies the change and writes
 * the file back, and the one test body then compares the findings or lets the bot play. Expected
 * findings name components by node id and type, which are turned into JSON pointers from the
 * changed copy just before comparing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "app/LevelPlayability.h"
#include "app/ProgramRunner.h"
#include "fixtures/ParamNames.h"
#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;

const fs::path kContent = fs::path(ROBOGRIP_SOURCE_DIR) / "content";

// A node of a level file by "id" or "id/Child/Names"; of a template file by "Child/Names"
// below its root ("" for the root).
Json& NodeAt(Json& doc, const std::string& path) {
  // An empty path gives no names, which for a template means the root itself; for a level
  // names.at(0) then throws.
  std::vector<std::string> names;
  std::stringstream in(path);
  for (std::string name; std::getline(in, name, '/');) names.push_back(name);
  // Searches depth first and captures itself by reference so that it can call itself. The pointers
  // it returns lead into doc, so a change made through them changes the document.
  std::function<Json*(Json&, const std::string&)> byId = [&](Json& nodes, const std::string& id) -> Json* {
    for (Json& n : nodes) {
      if (n.value("id", "") == id) return &n;
      if (n.contains("children"))
        if (Json* found = byId(n["children"], id)) return found;
    }
    return nullptr;
  };
  Json* node = &doc;
  std::size_t first = 0;
  if (doc.contains("nodes")) {
    // Only the first name is an id, looked for at any depth; the later ones go down one level
    // each. "plate/Basis" finds the id plate anywhere, then its direct child named Basis.
    node = byId(doc["nodes"], names.at(0));
    first = 1;
  }
  for (std::size_t i = first; node && i < names.size(); ++i) {
    Json* child = nullptr;
    // On a node without children, operator[] adds a null member that the loop passes over; node
    // then becomes null and the lookup throws below. Of several children with the same name the
    // last one counts.
    for (Json& c : (*node)["children"])
      if (c.value("name", "") == names[i]) child = &c;
    node = child;
  }
  if (!node) throw std::runtime_error("no node " + path);
  return *node;
}

// The JSON pointer of the component `type` on the node with `id` in a level file.
std::string PointerTo(const Json& nodes, const std::string& base, const std::string& id, const std::string& type) {
  // Builds the pointer on the way down: the third component of the first child of the second top
  // node is /nodes/1/children/0/components/2. An empty result means not found, and the search goes
  // on with the next node.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Json& n = nodes[i];
    const std::string at = base + "/" + std::to_string(i);
    if (n.value("id", "") == id)
      for (std::size_t c = 0; c < n["components"].size(); ++c)
        if (n["components"][c]["type"] == type) return at + "/components/" + std::to_string(c);
    if (n.contains("children"))
      if (std::string found = PointerTo(n["children"], at + "/children", id, type); !found.empty()) return found;
  }
  return {};
}

// `text` with each "{id:Type}" replaced by the pointer of that component in the level file
// `level`, so that the expectations keep their meaning when nodes are added to a level.
std::string WithPointers(std::string text, const fs::path& level) {
  const Json doc = Json::parse(std::ifstream(level));
  // A pointer put in holds no opening brace, so each round leaves one placeholder fewer. In
  // "{plate:Dish}/radius" the braces are at 0 and 11 and the colon at 6: the id is the 5
  // characters from 1, the type the 4 from 7, and 12 characters are replaced.
  for (std::size_t open; (open = text.find('{')) != std::string::npos;) {
    const std::size_t colon = text.find(':', open), close = text.find('}', open);
    const std::string pointer = PointerTo(doc["nodes"], "/nodes", text.substr(open + 1, colon - open - 1),
                                          text.substr(colon + 1, close - colon - 1));
    // An empty pointer put into the text would leave a weaker expectation that could match a
    // finding about another component.
    if (pointer.empty())
      throw std::runtime_error("no " + text.substr(open, close - open + 1) + " in " + level.string());
    text.replace(open, close - open + 1, pointer);
  }
  return text;
}

// Gives the first component of the type, as a reference into doc. Throwing when there is none
// makes a case fail once its change no longer fits the shipped files, instead of testing something
// else.
Json& ComponentAt(Json& doc, const std::string& node, const std::string& type) {
  for (Json& c : NodeAt(doc, node)["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no " + type + " on " + node);
}

using Change = std::function<void(Json&)>;

// The names are captured by value, because the change is built with the case tables and run only
// when its test does. Just the first component of the type goes; a second one on the node would
// stay.
Change DeleteComponent(std::string node, std::string type) {
  return [=](Json& doc) {
    Json& list = NodeAt(doc, node)["components"];
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]["type"] == type) {
        list.erase(i);
        return;
      }
    throw std::runtime_error("no " + type + " on " + node);
  };
}

// The node and the component have to exist, but the field is added when the file does not hold it,
// so a misspelt field name does not throw here.
Change SetField(std::string node, std::string type, std::string field, Json value) {
  return [=](Json& doc) { ComponentAt(doc, node, type)[field] = value; };
}

Change DropFromList(std::string node, std::string type, std::string field, std::string entry) {
  return [=](Json& doc) {
    Json& list = ComponentAt(doc, node, type)[field];
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == entry) {
        list.erase(i);
        return;
      }
    throw std::runtime_error("no " + entry + " in " + field);
  };
}

Change SetStages(std::vector<std::string> stages) {
  return [=](Json& doc) { doc["_stages"] = stages; };
}

// The shipped content with one file changed, as `check` sees it.
class ChangedContent {
 public:
  ChangedContent(const std::string& file, const Change& change) {
    fs::copy(kContent, dir_.Path(), fs::copy_options::recursive);
    // The reading stream is a temporary, closed before the file is opened again for writing. The
    // writing stream below is one too, so the file is written out by the time the constructor
    // returns.
    Json doc = Json::parse(std::ifstream(dir_.Path() / file));
    change(doc);
    std::ofstream(dir_.Path() / file) << doc.dump(1);
  }

  /// Every error and warning of the whole folder, one per line.
  std::string Findings() const {
    app::RegisterAllTypes();
    const ContentCheckReport report = ContentCheck::Run(dir_.Path(), app::JudgeLevelPlayability);
    // Warnings count too: a case that expects no findings fails on either kind.
    std::string all;
    for (const auto* list : {&report.errors, &report.warnings})
      for (const auto& t : list->Texts()) all += t + "\n";
    return all;
  }

  const fs::path& Folder() const { return dir_.Path(); }

  // The seed is fixed so that each run of a case starts alike; the folder is quoted because the
  // arguments go in as one command line.
  ProgramResult Autoplay(int level) const {
    return RunRobogrip("autoplay --level " + std::to_string(level) + " --seed 1 --content " +
                       ShellQuote(dir_.Path().string()));
  }

 private:
  TempDir dir_;
};

// One change and what has to come of it. A refusal is a part of the expected finding and may hold
// {id:Type} placeholders; a case with an empty refusal has to set level, since the default -1 is
// no build index.
struct ContentCase {
  const char* what;
  std::string file;
  Change change;
  std::string refusal;  // what check says; empty: the level still plays to its end
  int level = -1;       // the build index the change is played on when check accepts it
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.what; }

class ChangedShippedContentTest : public ::testing::TestWithParam<ContentCase> {};

// Each change to a shipped level is either refused by check, saying where and what to do,
// or the level still plays to its end with the right result.
TEST_P(ChangedShippedContentTest, IsRefusedByCheckOrPlayedToItsEnd) {
  const ContentCase& c = GetParam();
  ChangedContent content(c.file, c.change);
  const std::string findings = content.Findings();
  if (!c.refusal.empty()) {
    // Placeholders need a level file to be looked up in. For a changed recipe or template that is
    // packing1, so cases on those files can only use placeholders for components of that level.
    const std::string level = c.file.rfind("levels/", 0) == 0 ? c.file : "levels/packing1.json";
    // The pointers come from the changed copy, not from the shipped file, because deleting a
    // component moves those after it down by one index.
    EXPECT_THAT(findings, HasSubstr(WithPointers(c.refusal, content.Folder() / level)));
    return;
  }
  EXPECT_EQ(findings, "");
  const ProgramResult played = content.Autoplay(c.level);
  EXPECT_EQ(played.exit, 0) << played.output;
  EXPECT_THAT(played.output, HasSubstr("result: ok"));
}

// None, then 65,534 times PutCutlet, then Finish. The ends are well formed, so the number of
// cutlets is what gets refused: with one food listed, entry 1 uses it up and entry 2 is already
// one too many.
std::vector<std::string> ManyCutlets() {
  std::vector<std::string> stages(65536, "PutCutlet");
  stages.front() = "None";
  stages.back() = "Finish";
  return stages;
}

// Entries are counted from 0: in None, FillingBox, ClosingBox, FillingBox, Finish the repeated
// stage is entry 3. Some findings point at a level or its fields although only the recipe was
// changed, because the level plays that recipe. A list can break several rules at once, as the
// reversed one does; the case asks for one finding among them.
const ContentCase kRecipeCases[] = {
    {"a recipe of Finish alone", "recipes/packing1.json", SetStages({"Finish"}),
     "levels/packing1.json: {levelController:ControllerScene}/currentIndexStage: the level would start at entry 0 of a "
     "recipe "
     "of 1 stages, with nothing left to play"},
    {"Finish first", "recipes/packing1.json", SetStages({"Finish", "None", "FillingBox", "ClosingBox"}),
     "recipes/packing1.json: /_stages: entry 0 (Finish) ends the level, so the stages after it are never played"},
    {"the stages reversed", "recipes/packing1.json", SetStages({"Finish", "ClosingBox", "FillingBox", "None"}),
     "entry 0 (Finish) ends the level"},
    {"a box filled twice", "recipes/packing1.json",
     SetStages({"None", "FillingBox", "ClosingBox", "FillingBox", "Finish"}),
     "/_stages: entry 3 (FillingBox) comes a second time"},
    {"None in the middle", "recipes/packing1.json", SetStages({"None", "FillingBox", "None", "ClosingBox", "Finish"}),
     "entry 2 (None) means no stage, which only the first entry may stand for"},
    {"no None first", "recipes/packing1.json", SetStages({"FillingBox", "ClosingBox", "Finish"}),
     "/recipeOfDish: the first entry of recipes/packing1.json, FillingBox, stands for the stage before the level "
     "begins and is never played: put \"None\" first"},
    {"painting in a burger level", "recipes/burger_tomato.json",
     SetStages({"None", "PlaceTomatoOnBoard", "SliceTomato", "PaintingBox", "Finish"}),
     "the stage PaintingBox (entry 3 of recipes/burger_tomato.json) ends when a tape roll's \"onScotchingEnd\" calls "
     "StageComplete"},
    {"65,536 stages", "recipes/burger_tomato.json", SetStages(ManyCutlets()),
     "/cutlets: the stage PutCutlet (entry 2 of recipes/burger_tomato.json) is played 2 times up to there and the "
     "food registry's \"cutlets\" lists 1 food(s) for it"},
    {"slicing before the food is on the board", "recipes/burger_tomato.json",
     SetStages({"None", "SliceTomato", "PlaceTomatoOnBoard", "Finish"}),
     "the stage SliceTomato (entry 1 of recipes/burger_tomato.json) slices the food put on the board in "
     "PlaceTomatoOnBoard, which the recipe does not play before it"},
    {"a food stage without its food", "recipes/packing1.json", SetStages({"None", "FillingBox", "PutCutlet", "Finish"}),
     "the stage PutCutlet (entry 2 of recipes/packing1.json) is completed by the food registry and the level has "
     "none"},
};
INSTANTIATE_TEST_SUITE_P(Recipes, ChangedShippedContentTest, ::testing::ValuesIn(kRecipeCases), ReadableParamName());

// Paths into levels start with a node id, those into templates with a name below the root, such as
// ArmBase in hand_arm.json. The case of the roll that never reports empties a list and keeps the
// component, since it is the missing call that has to be found. The last case is the counterpart:
// play does not need the outline, so the check has to accept it and the bot has to finish level 0.
const ContentCase kDeletionCases[] = {
    {"no broadcast of the stages", "levels/packing1.json",
     DeleteComponent("levelController", "ContainerChangeStateLevelListener"),
     "levels/packing1.json: {levelController:ControllerScene}: the level controller's node needs a "
     "ContainerChangeStateLevelListener"},
    {"no way back for the reports", "levels/packing1.json",
     DeleteComponent("levelController", "ContainerChangerStateLevel"),
     "the level controller's node needs a ContainerChangerStateLevel"},
    {"the food registry's listener left out of the broadcast", "levels/burger_tomato.json",
     DropFromList("levelController", "ContainerChangeStateLevelListener", "stateLevelListeners",
                  "@foods:ChangeStateLevelListener"),
     "this ChangeStateLevelListener (for the ControllerFoodObjects beside it) is not in the level controller's "
     "stateLevelListeners"},
    {"the food registry's changer left out of the reports", "levels/burger_tomato.json",
     DropFromList("levelController", "ContainerChangerStateLevel", "changerStateLevels", "@foods:ChangerStateLevel"),
     "this ChangerStateLevel (for the ControllerFoodObjects beside it) is not in the level controller's "
     "changerStateLevels"},
    {"no box container", "levels/packing1.json", DeleteComponent("boxInside", "BoxContainer"),
     "the stage FillingBox (entry 1 of recipes/packing1.json) is completed by a box container"},
    {"a box container without its trigger", "levels/packing1.json", DeleteComponent("boxInside", "BoxCollider"),
     "BoxContainer on 'Inside' needs a trigger collider on its node"},
    {"a box opening without its trigger", "levels/packing2.json", DeleteComponent("boxRelease", "BoxCollider"),
     "PointRelease on 'Opening' needs a trigger collider on its node"},
    {"a box without its opening", "levels/packing1.json", DeleteComponent("boxRelease", "PointRelease"),
     "Box on 'Box' needs a PointRelease below it"},
    {"a box without a wall", "levels/packing1.json", DeleteComponent("box/ColliderLeft", "BoxCollider"),
     "Box on 'Box' needs its bottom and four walls"},
    {"a wing that cannot be touched", "levels/packing2.json",
     DeleteComponent("box/WingLeft/HingeBase/Hinge/Flap", "BoxCollider"), "BoxWing on 'Flap' needs a collider"},
    {"an item without its body", "levels/packing1.json", DeleteComponent("itemCube", "RigidBody"),
     "MovedObject on 'Cube' needs a RigidBody on its node"},
    {"an item without its collider", "levels/packing2.json", DeleteComponent("itemCan", "CapsuleCollider"),
     "MovedObject on 'Can' needs a collider on its node or below it"},
    {"a spray can that cannot be held to paint", "levels/packing2.json",
     DeleteComponent("canRed/PointRotation", "PointRotation"), "SprayObject on 'RedCan' needs a PointRotation"},
    {"a panel without its surface", "levels/packing1.json", DeleteComponent("panelTable", "BoxCollider"),
     "PanelMoving on 'PanelTable' needs a collider on its node"},
    {"no tape along the seam", "levels/packing2.json", DeleteComponent("tapeStrip", "TapeStrip"),
     "lays the tape along the box's seam: add a TapeStrip"},
    {"no place to start the tape", "levels/packing2.json", DeleteComponent("scotchStart", "PointStartScotch"),
     "starts the tape where a PointStartScotch is"},
    {"a tape roll that never reports", "levels/packing2.json",
     SetField("roll", "ScotchObject", "onScotchingEnd", Json::array()),
     "the stage PaintingBox (entry 3 of recipes/packing2.json) ends when a tape roll's \"onScotchingEnd\" calls "
     "StageComplete"},
    {"a grater without its release point", "templates/grater.json",
     DeleteComponent("CheeseRelease", "PointReleaseCheese"),
     "GrateCheese (entry 6 of recipes/pizza_salami.json) lets the shreds fall along a PointReleaseCheese below the "
     "dish"},
    {"a plate without the base of its pile", "levels/burger_onion.json", DeleteComponent("plate/Basis", "BasisOfDish"),
     "Dish on 'Plate' needs a BasisOfDish below it"},
    {"a plate without its trigger", "levels/pizza_salami.json", DeleteComponent("plate", "BoxCollider"),
     "Dish on 'Plate' needs a trigger collider on its node"},
    {"a gripper that cannot touch", "templates/hand_arm.json",
     DeleteComponent("ArmBase/Joint1/Joint2/Joint3/Grip", "SphereCollider"),
     "GripPoint on 'Grip' needs a trigger collider on its node"},
    {"no movement panels", "levels/burger_onion.json", DeleteComponent("panels", "ControllerPanelsMoving"),
     "the arm's target slides on movement panels: add a ControllerPanelsMoving"},
    {"an item's outline left out", "levels/packing1.json", DeleteComponent("itemCube", "Outline"), "", 0},
};
INSTANTIATE_TEST_SUITE_P(Deletions, ChangedShippedContentTest, ::testing::ValuesIn(kDeletionCases),
                         ReadableParamName());

// The value 3e38 still fits a float, whose largest is about 3.4e38, so the range has to refuse it
// and not the conversion. The soft balls are tried on both sides of the need: 3 items ask for at
// least 2, so 1 is refused, while 4 is accepted and played on level 0.
const ContentCase kValueCases[] = {
    {"too few soft balls for the items", "levels/packing1.json", SetField("bag", "ContainerSoftBalls", "countPull", 1),
     "levels/packing1.json: {bag:ContainerSoftBalls}/countPull: the box is full when its 3 item(s) "
     "lie in it with at least 2 soft ball(s), and the level has 1: set countPull to at least 2"},
    {"no soft balls", "levels/packing2.json", SetField("bag", "ContainerSoftBalls", "countPull", 0),
     "and the level has 0: set countPull to at least 2"},
    {"a plate as wide as the world", "levels/burger_onion.json", SetField("plate", "Dish", "radius", 3e38),
     "{plate:Dish}/radius: must be from 0.005 to 2, got 3e+38"},
    {"a tape of negative length", "levels/packing2.json", SetField("tapeStrip", "TapeStrip", "length", -0.26),
     "/length: must be from 0.01 to 10, got -0.26"},
    {"a camera that draws nothing", "levels/burger_tomato.json", SetField("camera", "Camera", "fieldOfView", 0),
     "/fieldOfView: must be from 1 to 179, got 0"},
    {"a level starting past its end", "levels/grilled_stack.json",
     SetField("levelController", "ControllerScene", "currentIndexStage", 4), "with nothing left to play"},
    {"just enough soft balls", "levels/packing1.json", SetField("bag", "ContainerSoftBalls", "countPull", 4), "", 0},
};
INSTANTIATE_TEST_SUITE_P(Values, ChangedShippedContentTest, ::testing::ValuesIn(kValueCases), ReadableParamName());

}  // namespace
}  // namespace rg::test
