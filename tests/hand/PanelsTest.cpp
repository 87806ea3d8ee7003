/*
 * Drives the panel controller by stage changes, direct calls and calls by method name, steps the
 * engine for a set time, and compares the panels' positions, scales and active flags with known
 * end values. The first fixture covers the five box panels, the last one the table panel and its
 * dish. Moves run over time, so a test has to step frames after a call before it reads the end
 * pose; the return values of the table calls, by contrast, are available at once.
 */
#include <array>

#include "common/TransformStart.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/ParamNames.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/FakeDish.h"
#include "hand/PanelMoving.h"
#include "hand/Staging.h"
#include "platform/widgets/UiCall.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;

// Five panels below one controller; the painting panel (index 4) is a sphere. Each panel
// starts at x = its index; the closing panel has a taping place and border.
class PanelsTest : public EngineFixture {
 protected:
  // The panel types and references are set while the tree is still detached, before it is handed
  // to `Wake`. The scale of 2 gives the sphere a full size that differs from the default of 1.
  PanelsTest() {
    auto root = Detached("Panels");
    controller = &root->AddComponent<ControllerPanelsMoving>();
    for (int i = 0; i < 5; ++i) {
      SceneNode& n = root->CreateChild("Panel" + std::to_string(i));
      n.SetLocalPosition({static_cast<float>(i), 0, 0});
      n.SetLocalScale({2, 2, 2});
      n.AddComponent<TransformStart>();
      panels[static_cast<std::size_t>(i)] = &n.AddComponent<PanelMoving>();
    }
    panels[4]->typeSurface = PanelMoving::TypeSurface::Sphere;
    SceneNode& scotch = root->CreateChild("Scotch");
    scotch.SetLocalPosition({3, 1, 5});
    SceneNode& border = root->CreateChild("Border");
    // Starts inactive so that finding it active later proves the taping call turned it on.
    border.SetActive(false);
    panels[3]->pointScotch = &scotch;
    panels[3]->borderScotch = &border;
    Wake(scene(), std::move(root));
  }
  SceneNode& P(int i) { return panels[static_cast<std::size_t>(i)]->Node(); }

  ControllerPanelsMoving* controller = nullptr;
  std::array<PanelMoving*, 5> panels{};
};

TEST_F(PanelsTest, CollectsThePanelsBelowInHierarchyOrder) {
  ASSERT_EQ(controller->panelsMoving.size(), 5u);
  // The order matters because the stages address panels by index: 2 is filling, 3 is closing and 4
  // is painting.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(controller->panelsMoving[static_cast<std::size_t>(i)].get(), panels[static_cast<std::size_t>(i)]);
}

struct StageCase {
  Stage stage;
  bool filling, closing, painting;
  // GoogleTest finds this friend by argument-dependent lookup and prints the stage's name instead
  // of the raw bytes of the struct.
  friend void PrintTo(const StageCase& c, std::ostream* os) { *os << ControllerScene::StageName(c.stage); }
};

class PanelStageTest : public PanelsTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(PanelStageTest, BoxStagesSwitchTheirPanels) {
  const StageCase& sc = GetParam();
  // With `true` the switch has to be complete when the call returns: no frame is stepped before
  // the flags are read.
  controller->OnChangeStateLevel(sc.stage, true);
  EXPECT_EQ(P(2).ActiveSelf(), sc.filling);
  EXPECT_EQ(P(3).ActiveSelf(), sc.closing);
  EXPECT_EQ(P(4).ActiveSelf(), sc.painting);
  EXPECT_TRUE(P(0).ActiveSelf());
  EXPECT_TRUE(P(1).ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Stages, PanelStageTest,
                         ::testing::Values(StageCase{Stage::FillingBox, true, false, false},
                                           StageCase{Stage::ClosingBox, false, true, false},
                                           StageCase{Stage::PutCutlet, true, true, true}),
                         ReadableParamName{});

TEST_F(PanelsTest, OtherStagesLeaveALoweredPanelWhereItIs) {
  // Lowers the closing panel from y = 0 to -0.4, a pose these stages could visibly disturb.
  controller->ActivateForPaintingBox();
  StepSeconds(0.6f);
  EXPECT_TRUE(P(3).Position() == Vec3(3, -0.4f, 0));
  for (Stage s : {Stage::PaintingBox, Stage::SliceTomato, Stage::Finish}) {
    controller->OnChangeStateLevel(s, false);
    // Time has to pass here, or a glide back that was wrongly started would not show yet.
    StepSeconds(0.6f);
    EXPECT_TRUE(P(3).Position() == Vec3(3, -0.4f, 0));
    EXPECT_TRUE(P(3).ActiveSelf());
  }
}

TEST_F(PanelsTest, MovedFlatPanelGlidesBackToItsStartWhenActivated) {
  controller->ActivateForScotch();
  StepSeconds(0.6f);
  EXPECT_TRUE(P(3).Position() == Vec3(3, 1, 5));
  EXPECT_TRUE(panels[3]->borderScotch->ActiveSelf());
  controller->OnChangeStateLevel(Stage::ClosingBox, false);
  // At 0.25 s the panel must have left the taping place without having arrived; 0.3 s more, 0.55 s
  // in all, must bring it to its start. A jump would fail the halfway checks.
  StepSeconds(0.25f);
  const Vec3 halfway = P(3).Position();
  EXPECT_FALSE(halfway == Vec3(3, 0, 0));
  EXPECT_FALSE(halfway == Vec3(3, 1, 5));
  StepSeconds(0.3f);
  EXPECT_TRUE(P(3).Position() == Vec3(3, 0, 0));
}

TEST_F(PanelsTest, SphereShrinksWhenOffAndGrowsBackOverThreeSeconds) {
  controller->OnChangeStateLevel(Stage::FillingBox, false);
  StepSeconds(0.6f);
  EXPECT_FALSE(P(4).ActiveSelf());
  EXPECT_TRUE(P(4).LocalScale() == Vec3::Zero());
  controller->ActivateForPaintingBox();
  // Halfway through the three seconds the scale must lie strictly between 0 and 2; the next 1.6 s
  // make 3.1 s, just past the end.
  StepSeconds(1.5f);
  const float mid = P(4).LocalScale().x;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 2.0f);
  StepSeconds(1.6f);
  EXPECT_TRUE(P(4).LocalScale() == Vec3(2, 2, 2));
}

// Level events reach the panels by name, as a spray can's or a tape roll's grab calls them.
TEST_F(PanelsTest, LevelEventsMoveTheClosingAndPaintingPanelsByName) {
  struct Case {
    const char* method;
    Vec3 closing;
    bool painting;
  };
  // The cases build on each other, as nothing is reset between them: the panel goes down to -0.4,
  // back up to 0, then to the taping place, and the sphere stays off in the last case because the
  // second one switched it off.
  const Case cases[] = {{"ActivateForPaintingBox", {3, -0.4f, 0}, true},
                        {"DeactivatePaintingBox", {3, 0, 0}, false},
                        {"ActivateForScotch", {3, 1, 5}, false}};
  app::RegisterAllTypes();
  // No frame is stepped before the first call, so that call must also prevail over a switch-off
  // that has only just been requested.
  controller->OnChangeStateLevel(Stage::FillingBox, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    UiCall{controller, c.method}.Invoke();
    StepSeconds(0.6f);
    EXPECT_TRUE(P(3).Position() == c.closing);
    EXPECT_TRUE(P(3).ActiveSelf());
    EXPECT_EQ(P(4).ActiveSelf(), c.painting);
  }
}

class PanelCallsLoadTest : public EngineFixture {};

TEST_F(PanelCallsLoadTest, ALevelFileMayCallThePanelAndHintEntryPoints) {
  // No click is made; only the errors reported by the load are checked.
  const std::vector<std::string> errors = LoadSceneJson(R"({"nodes": [
      {"id": "panels", "name": "Panels", "components": [{"type": "ControllerPanelsMoving"}]},
      {"id": "hint", "name": "Hint", "components": [{"type": "PointHint"}]},
      {"name": "Can", "components": [{"type": "Button", "onClickCalls": [
          {"target": "@panels:ControllerPanelsMoving", "method": "ActivateForPaintingBox"},
          {"target": "@panels:ControllerPanelsMoving", "method": "DeactivatePaintingBox"},
          {"target": "@panels:ControllerPanelsMoving", "method": "ActivateForScotch"},
          {"target": "@hint:PointHint", "method": "UpdateOutline"}]}]}]})");
  // The streamed part is evaluated only when the check fails, so `front()` is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The table panel with its resting point 0.1 above it, a place to lift it to, and a dish.
class TablePanelTest : public EngineFixture {
 protected:
  TablePanelTest() {
    auto root = Detached("Panels");
    controller = &root->AddComponent<ControllerPanelsMoving>();
    SceneNode& table = root->CreateChild("Table");
    table.SetLocalPosition({0, 1, 0});
    table.AddComponent<TransformStart>();
    controller->panelMovingTable = &table.AddComponent<PanelMoving>();
    // The offset carries over to the points returned below: a panel at (1, 2, 0) has its resting
    // point at (1, 2.1, 0.3).
    table.CreateChild("OnTable").SetLocalPosition({0, 0.1f, 0.3f});
    SceneNode& lift = root->CreateChild("Lift");
    lift.SetLocalPosition({1, 2, 0});
    controller->pointTargetMovingTable = &lift;
    dish = &root->CreateChild("Dish").AddComponent<FakeDish>();
    dish->topY = 1.5f;
    Wake(scene(), std::move(root));
    table_ = &table;
  }

  ControllerPanelsMoving* controller = nullptr;
  FakeDish* dish = nullptr;
  SceneNode* table_ = nullptr;
};

TEST_F(TablePanelTest, LiftReturnsTheSamePointWhileThePanelIsStillMoving) {
  const Vec3 first = controller->MovePanelTableToTarget();
  EXPECT_TRUE(first == Vec3(1, 2.1f, 0.3f));
  // Five frames leave the panel under way. A result computed from its present position would
  // differ from the first, so the call has to answer with the end point.
  Step(5);
  const Vec3 second = controller->MovePanelTableToTarget();
  EXPECT_TRUE(second == first);
  StepSeconds(0.6f);
  EXPECT_TRUE(table_->Position() == Vec3(1, 2, 0));
  // The resting point really ends up where the first call said it would.
  EXPECT_TRUE(table_->Child(0)->Position() == first);
}

TEST_F(TablePanelTest, TopOfDishKeepsOneOutOfBoundsCallbackThatBringsThePanelBack) {
  const Vec3 top = controller->MovePanelTableToTopDish();
  // The dish top is at 1.5 and the panel stops at 1.7, so its resting point, 0.1 higher, is at
  // 1.8; x and z stay as they were.
  EXPECT_TRUE(top == Vec3(0, 1.8f, 0.3f));
  controller->MovePanelTableToTopDish();
  // Both calls set the listener, yet the dish has a single callback slot, so one call of it below
  // must be enough to bring the panel home.
  EXPECT_EQ(dish->listenerSets, 2);
  ASSERT_TRUE(static_cast<bool>(dish->outOfBounds));
  StepSeconds(0.6f);
  EXPECT_TRUE(table_->Position() == Vec3(0, 1.7f, 0));
  dish->outOfBounds();
  StepSeconds(0.6f);
  EXPECT_TRUE(table_->Position() == Vec3(0, 1, 0));
}

}  // namespace
}  // namespace rg::test
