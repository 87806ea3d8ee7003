/*
 * Checks that components of the hand and movable modules load from scene JSON by type and field
 * name, and that bad values are refused with a helpful message. The fixture registers the
 * component types first, since the loader finds them by name. One test loads a valid scene and
 * reads the fields back; the parameterised one feeds in a single broken component at a time and
 * inspects the one error it yields.
 */
#include "fixtures/EngineFixture.h"
#include "fixtures/ParamNames.h"
#include "hand/GripPoint.h"
#include "hand/HandTypes.h"
#include "hand/PanelMoving.h"
#include "hand/Target.h"
#include "level_flow/LevelFlowTypes.h"
#include "movable/MovableTypes.h"
#include "movable/MovedObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace rg::test {
namespace {

class HandTypesTest : public EngineFixture {
 protected:
  HandTypesTest() {
    RegisterPhysicsTypes();
    RegisterLevelFlowTypes();
    RegisterMovableTypes();
    RegisterHandTypes();
  }
};

TEST_F(HandTypesTest, LevelDataFieldsAndEnumsLoadByName) {
  // The target's "@grip:GripPoint" names a node id and a component type, and must resolve to that
  // very component. The colour gives three numbers and is expected back with alpha 1.
  const auto errors = LoadSceneJson(R"({"nodes": [
    {"id": "grip", "name": "Grip", "components": [
      {"type": "GripPoint", "radiusFire": 0.3, "colorSelectObject": [0, 1, 0], "_numberParity": "Uneven"}]},
    {"name": "Panel", "components": [{"type": "PanelMoving", "typeSurface": "Sphere"}]},
    {"name": "Target", "components": [
      {"type": "Target", "speed": 7, "gripPoint": "@grip:GripPoint", "state": "MoveBoxWings"}]},
    {"name": "Bun", "components": [{"type": "MovedObject", "taskForThisObject": "PutCutlet"}],
     "children": [{"name": "Hint", "components": [{"type": "PointHint", "_currentState": "Activate"}]}]}
  ]})");
  // The streamed message is evaluated only on failure, so errors[0] is not touched when the list
  // is empty.
  ASSERT_TRUE(errors.empty()) << errors[0];
  Step(1);
  auto* grip = scene().Find("Grip")->GetComponent<GripPoint>();
  EXPECT_FLOAT_EQ(grip->radiusFire, 0.3f);
  EXPECT_EQ(grip->colorSelectObject, Rgba(0, 1, 0, 1));
  EXPECT_EQ(grip->numberParity(), NumberParity::Uneven);
  EXPECT_EQ(scene().Find("Panel")->GetComponent<PanelMoving>()->typeSurface, PanelMoving::TypeSurface::Sphere);
  auto* target = scene().Find("Target")->GetComponent<Target>();
  EXPECT_FLOAT_EQ(target->speed, 7.0f);
  EXPECT_EQ(target->gripPoint.get(), grip);
  EXPECT_EQ(target->state, Target::State::MoveBoxWings);
  auto* bun = scene().Find("Bun")->GetComponent<MovedObject>();
  EXPECT_EQ(bun->TaskForThisObject(), ControllerScene::Stage::PutCutlet);
  // The hint sits on the child node and the bun's data does not mention it, so this also checks
  // that the bun finds it there.
  EXPECT_EQ(bun->GetPointHint()->GetState(), PointHint::State::Activate);
}

// One component's JSON and a piece of text its error must contain.
struct BadField {
  const char* component;
  const char* expectedInMessage;
  friend void PrintTo(const BadField& c, std::ostream* os) { *os << c.component; }
};

class HandTypesBadFieldTest : public HandTypesTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(HandTypesBadFieldTest, WrongValueIsRefusedWithWhereAndWhat) {
  // Wraps the component in the smallest scene, one node named N, so that an error can come only
  // from that component.
  const auto errors =
      LoadSceneJson(std::string(R"({"nodes": [{"name": "N", "components": [)") + GetParam().component + "]}]}");
  // Must stop the test on a mismatch, as the checks below index errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("<json>"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().expectedInMessage), std::string::npos) << errors[0];
}

// An unknown enum name such as "Cube" must be answered with the accepted names, "Panel, Sphere";
// text where a number belongs must be answered with the field's path, "/radiusFire". The other two
// must at least name the offending field.
INSTANTIATE_TEST_SUITE_P(
    Fields, HandTypesBadFieldTest,
    ::testing::Values(BadField{R"({"type": "PanelMoving", "typeSurface": "Cube"})", "Panel, Sphere"},
                      BadField{R"({"type": "GripPoint", "radiusFire": "wide"})", "/radiusFire"},
                      BadField{R"({"type": "MovedObject", "taskForThisObject": "Cook"})", "taskForThisObject"},
                      BadField{R"({"type": "Joystick3D", "grip": 1})", "grip"}),
    ReadableParamName{});

}  // namespace
}  // namespace rg::test
