/*
 * Feeds scenes and animator controllers with a single fault in a nested value to the loader, and
 * checks that the error names the exact JSON path of that fault. LoadComponent puts component text
 * into a fixed scene, while LoadController writes controller text to a file and loads a scene that
 * points to it, so a controller fault passes through two files. The fault tests run over tables of
 * cases, and the last test goes the other way: it loads valid text, dumps the fields and compares
 * the result with the text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/GridLayout.h"

namespace rg::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Values nested in fields (padding, calls, event entries, physics materials, and the clips,
// states and transitions of an animator asset) are read from lists of their fields.
class NestedFieldsTest : public EngineFixture {
 protected:
  NestedFieldsTest() {
    dir.Write("project.json", R"({"buildList": [], "layers": ["Default"]})");
    UseContent(dir.Path());
  }

  // Errors of a scene with a ControllerRestart on node "R" and `component` on node "B".
  std::vector<std::string> LoadComponent(const std::string& component) {
    // "R" is node 0 and "B" is node 1, which is why the expected errors begin with
    // "/nodes/1/components/0". The argument is pasted inside the component list, so it may hold
    // several components separated by commas.
    return LoadSceneJson(R"({"nodes": [{"id": "R", "name": "R", "components": [{"type": "ControllerRestart"}]},
                                       {"id": "B", "name": "B", "components": [)" +
                         component + "]}]}");
  }

  // Errors of a scene whose animator reads the controller `text` from a file of its own
  // (the asset database remembers a file that failed), which `controllerFile` names.
  std::vector<std::string> LoadController(const std::string& text) {
    // The counter goes up before it is used, so the calls in one test write anims/a1.json,
    // anims/a2.json and so on. Reusing one name would let the remembered result of an earlier case
    // answer for a later one.
    controllerFile = "anims/a" + std::to_string(++controllers) + ".json";
    dir.Write(controllerFile, text);
    return LoadSceneJson(R"({"nodes": [{"name": "A", "components": [{"type": "Animator", "controller": ")" +
                         controllerFile + "\"}]}]}");
  }

  TempDir dir;
  std::string controllerFile;
  // Starts again at 0 for each test, because the test framework builds a new fixture, and with it
  // a new directory, each time.
  int controllers = 0;
};

TEST_F(NestedFieldsTest, AFaultInANestedValueIsNamedAtItsPlace) {
  struct Case {
    const char* fault;
    std::string component;
    std::string error;  // after "<json>: /nodes/1/components/0"
  };
  // The expected texts are only beginnings of messages, and several stop just before a list of
  // known names, so adding an operation or event kind does not break them. A missing member is
  // reported at the entry itself, such as "/onClickCalls/0", while an unknown operation is
  // reported at its "/method". The case with a numeric method expects {"method":4 first although
  // the input has "target" first, because the JSON library sorts object keys when it prints them.
  const Case cases[] = {
      {"padding with an unknown key", R"({"type": "GridLayout", "padding": {"left": 1, "middle": 2}})",
       "/padding/middle: unknown key 'middle' in padding (expected left, right, top, bottom)"},
      {"padding of the wrong kind", R"({"type": "GridLayout", "padding": {"top": "x"}})",
       "/padding/top: expected an integer, got \"x\" (a string)"},
      {"padding that is no object", R"({"type": "GridLayout", "padding": 3})",
       "/padding: expected padding {\"left\", \"right\", \"top\", \"bottom\"} of integers, got 3 (an integer)"},
      {"a call with an unknown key",
       R"({"type": "Button", "onClickCalls": [{"target": "@R:ControllerRestart", "method": "NextScene", "when": 1}]})",
       "/onClickCalls/0/when: unknown key 'when' in a call (expected target, method)"},
      {"a call without a method", R"({"type": "Button", "onClickCalls": [{"target": "@R:ControllerRestart"}]})",
       "/onClickCalls/0: expected a call {\"target\": \"@id:Type\", \"method\": \"Name\"}, got {\"target\":"},
      {"a call whose method is a number",
       R"({"type": "Button", "onClickCalls": [{"target": "@R:ControllerRestart", "method": 4}]})",
       "/onClickCalls/0: expected a call {\"target\": \"@id:Type\", \"method\": \"Name\"}, got {\"method\":4,"},
      {"a call of an operation the target lacks",
       R"({"type": "Button", "onClickCalls": [{"target": "@R:ControllerRestart", "method": "Explode"}]})",
       "/onClickCalls/0/method: 'Explode' is not an operation of ControllerRestart that widgets can call (known: "},
      {"a call of a missing node",
       R"({"type": "Button", "onClickCalls": [{"target": "@Nobody", "method": "NextScene"}]})",
       "/onClickCalls/0/target: "},
      {"an event entry without its kind", R"({"type": "EventTrigger", "triggers": [{"calls": []}]})",
       "/triggers/0: expected "},
      {"an event entry with an unknown key",
       R"({"type": "EventTrigger", "triggers": [{"eventID": "PointerUp", "on": 1}]})",
       "/triggers/0/on: unknown key 'on' in an event entry (expected eventID, calls)"},
      {"an event entry of an unknown kind", R"({"type": "EventTrigger", "triggers": [{"eventID": "Hover"}]})",
       "/triggers/0/eventID: expected one of "},
      {"a physics material with an unknown key", R"({"type": "SphereColliderSimplified", "material": {"grip": 1}})",
       "/material/grip: unknown key 'grip' in a physics material (expected friction, bounciness)"},
      {"a physics material of the wrong kind", R"({"type": "SphereColliderSimplified", "material": [1]})",
       "/material: expected a physics material {\"friction\": number, \"bounciness\": number}, got [1] (an array)"},
      {"a friction of the wrong kind", R"({"type": "SphereColliderSimplified", "material": {"friction": true}})",
       "/material/friction: expected a number, got true (a boolean)"},
  };
  for (const auto& c : cases) {
    // Adds the case's description to a failure message, since the cases share the same assertions.
    SCOPED_TRACE(c.fault);
    std::vector<std::string> errors = LoadComponent(c.component);
    // Exactly one error means that the fault neither goes unnoticed nor sets off further errors.
    // It also guards the index below; a wrong count ends the test, so later cases do not run.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], ::testing::StartsWith("<json>: /nodes/1/components/0" + c.error));
  }
}

TEST_F(NestedFieldsTest, AFaultInAnAnimatorControllerIsNamedAtItsPlace) {
  // A controller with one state whose clip has one curve, with `curve` in place of that curve.
  auto withCurve = [](const std::string& curve) {
    // Places the curve at "/states/0/clip/curves/0", the path that the curve cases expect.
    return R"({"type": "AnimatorController", "states": [{"name": "S", "clip": {"curves": [)" + curve + "]}}]}";
  };
  struct Case {
    const char* fault;
    // Owns its text, because withCurve returns a temporary string that a plain pointer would
    // outlive.
    std::string controller;
    std::string error;  // after "<file>: "
  };
  // "speed" is refused in a clip and "loop" in a state, though each is valid in the other, so the
  // keys are checked per level and not against one shared list. The length of a key depends on the
  // property: [0, 1, 1] is too short for localScale, which needs a time and three numbers, and [0,
  // 1, 1, 1] is too long for active, which needs a time and one. In [[1, 1], [0.5, 0]] the time
  // falls from 1 to 0.5, and the error names the later key, index 1.
  const Case cases[] = {
      {"a curve with an unknown key", withCurve(R"({"property": "localScale", "keys": [], "ease": 1})"),
       "/states/0/clip/curves/0/ease: unknown key 'ease' in a curve (expected path, property, keys)"},
      {"a curve without a property", withCurve(R"({"keys": []})"),
       "/states/0/clip/curves/0: a curve needs \"property\": one of "},
      {"a curve without keys", withCurve(R"({"property": "localScale"})"),
       "/states/0/clip/curves/0/keys: a curve needs \"keys\", a list of [time, x, y, z] (or [time, 0|1] for Active)"},
      {"keys that are no list", withCurve(R"({"property": "localScale", "keys": 2})"),
       "/states/0/clip/curves/0/keys: a curve needs \"keys\", a list of [time, x, y, z] (or [time, 0|1] for Active)"},
      {"a key of three numbers", withCurve(R"({"property": "localScale", "keys": [[0, 1, 1]]})"),
       "/states/0/clip/curves/0/keys/0: expected [time, x, y, z], got [0,1,1] (an array)"},
      {"an Active key of four numbers", withCurve(R"({"property": "active", "keys": [[0, 1, 1, 1]]})"),
       "/states/0/clip/curves/0/keys/0: expected [time, 0 or 1], got [0,1,1,1] (an array)"},
      {"key times going back", withCurve(R"({"property": "active", "keys": [[1, 1], [0.5, 0]]})"),
       "/states/0/clip/curves/0/keys/1: key times must not decrease"},
      {"a curve path of the wrong kind", withCurve(R"({"path": 3, "property": "active", "keys": []})"),
       "/states/0/clip/curves/0/path: expected a string, got 3 (an integer)"},
      {"a clip with an unknown key",
       R"({"type": "AnimatorController", "states": [{"name": "S", "clip": {"curves": [], "speed": 2}}]})",
       "/states/0/clip/speed: unknown key 'speed' in a clip (expected loop, curves)"},
      {"a state with an unknown key", R"({"type": "AnimatorController", "states": [{"name": "S", "loop": true}]})",
       "/states/0/loop: unknown key 'loop' in a state (expected name, clip, speed)"},
      {"a state speed of the wrong kind", R"({"type": "AnimatorController", "states": [{"name": "S", "speed": "x"}]})",
       "/states/0/speed: expected a number, got \"x\" (a string)"},
      {"a transition with an unknown key",
       R"({"type": "AnimatorController", "states": [{"name": "S"}], "transitions": [{"to": "S", "trigger": "Go", "when": 1}]})",
       "/transitions/0/when: unknown key 'when' in a transition (expected from, to, trigger)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<std::string> errors = LoadController(c.controller);
    // The fault, then the scene's field that names the file.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    // The controller's fault comes first and is prefixed with the controller file, not "<json>".
    // LoadController has just set controllerFile, so it names the file of this case.
    EXPECT_THAT(errors[0], ::testing::StartsWith(Assets().Folder().Display(controllerFile) + ": " + c.error))
        << ::testing::PrintToString(errors);
  }
}

TEST_F(NestedFieldsTest, NestedValuesDumpAsTheyWereWritten) {
  // The later comparison is exact, so this text spells out the empty path too. Numbers such as 1.5
  // and 0.5 have exact binary forms and survive being stored as floats; 0.1 would not.
  const std::string controller = R"({"type": "AnimatorController", "defaultState": "Idle",
    "states": [{"name": "Idle", "speed": 1.5, "clip": {"loop": true, "curves": [
      {"path": "Arm", "property": "localPosition", "keys": [[0, 1, 2, 3], [0.5, 4, 5, 6]]},
      {"path": "", "property": "active", "keys": [[0, 1], [1, 0]]}]}}],
    "transitions": [{"from": "Any", "to": "Idle", "trigger": "Rest"}]})";
  ASSERT_THAT(LoadController(controller), IsEmpty());
  const Animator* animator = scene().Find("A")->GetComponent<Animator>();
  ASSERT_TRUE(animator && animator->controller);
  const TypeInfo* type = TypeRegistry::Instance().TypeOf(*animator->controller);
  ASSERT_TRUE(type);
  // The type name is not one of the registered fields, so it is added by hand to match the "type"
  // key in the file. The JSON library turns the doubled braces into an object with one key.
  Json dumped = {{"type", type->name}};
  for (const auto& f : type->fields) dumped[f.name] = f.dump(*animator->controller);
  // Compares parsed values, so spacing and the order of object keys play no part, while the order
  // within lists does.
  EXPECT_EQ(dumped, Json::parse(controller));

  // Both components go into one call and end up side by side on node "B".
  ASSERT_THAT(LoadComponent(R"({"type": "GridLayout", "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}},
      {"type": "Button", "onClickCalls": [{"target": "@R:ControllerRestart", "method": "NextScene"}]})"),
              IsEmpty());
  SceneNode& b = *scene().Find("B");
  // The argument's static type is only Component, yet fields of GridLayout and Button are found,
  // so TypeOf has to go by the object's actual type. The results are dereferenced unchecked: the
  // component's type and the field must both be registered.
  auto dumpField = [](const Component& c, std::string_view field) {
    return TypeRegistry::Instance().TypeOf(c)->FindField(field)->dump(c);
  };
  EXPECT_EQ(dumpField(*b.GetComponent<GridLayout>(), "padding"),
            Json::parse(R"({"left": 1, "right": 2, "top": 3, "bottom": 4})"));
  // Node "R" has the same id and name, so the dumped target matches the input whether it is
  // written by id or by name.
  EXPECT_EQ(dumpField(*b.GetComponent<Button>(), "onClickCalls"),
            Json::parse(R"([{"target": "@R:ControllerRestart", "method": "NextScene"}])"));
}

}  // namespace
}  // namespace rg::test
