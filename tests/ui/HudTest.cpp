/*
 * Checks the HUD's components one by one on small node trees built in code, without the shipped
 * content. Stage changes are handed directly to a component or to the listener on its node, then
 * frames of 0.125 s are stepped and texts, triggers, scales and positions are read back. That step
 * adds up exactly in binary, so a delay of half a second ends on the fourth frame and not near it.
 * Where start-up order matters, nodes are wired while inactive and switched on afterwards.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "level_flow/ChangeStateLevelListener.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Template.h"
#include "platform/audio/AudioBackend.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "ui/ControllerUI.h"
#include "ui/TextTask.h"
#include "ui/UiTypes.h"
#include "ui/ViewComplete.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;

// Keeps pointers to the parts the task label acts on, so that tests can watch them from outside.
class HudTest : public EngineFixture {
 protected:
  HudTest() { RegisterUiTypes(); }
  /// A task panel with an animator and the label below it.
  TextTask& TaskLabel(SceneNode* parent = nullptr) {
    // The label goes under the panel because the trigger is expected on the animator of the panel
    // above it. The text set here marks "not changed yet" in the tests. A second call would point
    // both fields at the new panel.
    SceneNode& panel = Node("TaskPanel", parent);
    panelAnimator = &panel.AddComponent<Animator>();
    SceneNode& label = Node("Label", &panel);
    taskText = &label.AddComponent<Text>();
    taskText->SetText("from the level");
    return label.AddComponent<TextTask>();
  }

  // Both stay null until TaskLabel has run, and the scene owns what they point to.
  Animator* panelAnimator = nullptr;
  Text* taskText = nullptr;
};

/// Notes the stages the swipe area is told.
class SwipeStandIn : public Component, public IChangeStateLevelListener {
 public:
  // Stages are kept in order of arrival, repeats included; the strict flag is that of the latest
  // call.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override {
    heard.push_back(stage);
    strict = isStrictRecipe;
  }
  std::vector<Stage> heard;
  bool strict = false;
};

TEST_F(HudTest, TaskTextsFollowTheStageTable) {
  TextTask& task = TaskLabel();
  struct Case {
    Stage stage;
    const char* text;  // null: no task text
  };
  const std::vector<Case> cases = {
      {Stage::None, nullptr},
      {Stage::FillingBox, "Заполните коробку предметами"},
      {Stage::PaintingBox, "Покрасьте коробку"},
      {Stage::PutCheeseOnPlate, "Положите сыр"},
      {Stage::GrateCheese, "Натрите сыр"},
      {Stage::Finish, nullptr},
      {Stage::FryCutlet, "Обжарьте котлету"},
      {Stage::FryPizza, "Испеките пиццу"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ControllerScene::StageName(c.stage));
    const std::string* text = task.TaskText(c.stage);
    if (!c.text) {
      EXPECT_EQ(text, nullptr);
    } else {
      // Ends the test before a null text would be dereferenced below.
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(*text, c.text);
    }
  }
  int withText = 0;
  // Of the 24 values 0 to 23, 22 have a text and two have none, as None and Finish in the table. A
  // new stage changes the bound, and the total too if it has a text.
  for (int v = 0; v <= 23; ++v) withText += task.TaskText(static_cast<Stage>(v)) ? 1 : 0;
  EXPECT_EQ(withText, 22);
}

TEST_F(HudTest, AStageChangeFiresNewTaskAndPutsTheTextInHalfASecondLater) {
  TextTask& task = TaskLabel();
  Step();
  task.OnChangeStateLevel(Stage::SliceTomato);
  // Read before any frame runs: the trigger is set within the call, while the text waits.
  EXPECT_TRUE(panelAnimator->IsTriggerSet("NewTask"));
  // 3 x 0.125 s = 0.375 s is still short of the half second; the next frame reaches it exactly.
  Step(3, 0.125f);
  EXPECT_EQ(taskText->GetText(), "from the level");
  Step(1, 0.125f);
  EXPECT_EQ(taskText->GetText(), "Нарежьте помидор");

  // A stage without a text changes nothing.
  panelAnimator->ResetTrigger("NewTask");
  // The trigger was cleared just above, so finding it set later could only come from this call.
  // The eight frames that follow last 1 s, twice the text's delay.
  task.OnChangeStateLevel(Stage::Finish);
  Step(8, 0.125f);
  EXPECT_FALSE(panelAnimator->IsTriggerSet("NewTask"));
  EXPECT_EQ(taskText->GetText(), "Нарежьте помидор");
}

TEST_F(HudTest, AnInactiveTaskPanelNeitherFiresTheTriggerNorChangesTheText) {
  TextTask& task = TaskLabel();
  Step();
  // Switches off the panel, not the label itself: being inactive through a parent has to count as
  // well.
  task.Node().Parent()->SetActive(false);
  task.OnChangeStateLevel(Stage::PutCutlet);
  Step(8, 0.125f);
  EXPECT_FALSE(panelAnimator->IsTriggerSet("NewTask"));
  EXPECT_EQ(taskText->GetText(), "from the level");
}

TEST_F(HudTest, CoinsShowAsPlainDecimalDigits) {
  SceneNode& hud = Node("Hud");
  ControllerUI& ui = hud.AddComponent<ControllerUI>();
  Text& coins = Node("Coins", &hud).AddComponent<Text>();
  ui.coinsText = &coins;
  // No thousands separator in 1250, and a negative amount is shown as it is, not clamped to 0.
  for (auto [value, shown] : std::vector<std::pair<int, std::string>>{{0, "0"}, {1250, "1250"}, {-7, "-7"}}) {
    ui.SetCoins(value);
    EXPECT_EQ(coins.GetText(), shown);
  }
}

TEST_F(HudTest, StagesGoToTheTaskLabelAndTheSwipeAreaAndTheMenuOpensOnce) {
  SceneNode& root = Node("Root");
  // Off while the references below are filled in, so that the components wake with all of them set
  // when the root is switched on.
  root.SetActive(false);
  SceneNode& hud = Node("Hud", &root);
  auto& perNode = hud.AddComponent<ChangeStateLevelListener>();
  ControllerUI& ui = hud.AddComponent<ControllerUI>();
  TextTask& task = TaskLabel(&root);
  SwipeStandIn& swipe = Node("Swipe", &root).AddComponent<SwipeStandIn>();
  Button& menuButton = Node("MenuButton", &root).AddComponent<Button>();
  ui.textTask = &task;
  ui.controllerSwipe = RefAs<IChangeStateLevelListener>(&swipe);
  ui.openMenu = &menuButton;
  auto menuRoot = std::make_unique<SceneNode>("Menu");
  menuRoot->AddComponent<Canvas>();
  ui.canvasMenuPrefab = std::make_shared<Template>("templates/menu.json", std::move(menuRoot));
  root.SetActive(true);
  Step();

  ASSERT_EQ(perNode.ListenerCount(), 1u);  // registered itself
  // One call on the node's listener passes through ControllerUI to both the swipe area and the
  // task label.
  perNode.OnChangeStateLevel(Stage::PourSeeds, true);
  EXPECT_EQ(swipe.heard, std::vector<Stage>{Stage::PourSeeds});
  EXPECT_TRUE(swipe.strict);
  Step(4, 0.125f);
  EXPECT_EQ(taskText->GetText(), "Посыпьте бургер кунжутом");

  // Without a task label the stage still reaches the swipe area.
  ui.textTask = nullptr;
  // The label is optional: a null one is passed over and the stage still arrives as the second
  // entry.
  perNode.OnChangeStateLevel(Stage::GrateCheese, false);
  EXPECT_EQ(swipe.heard.size(), 2u);

  // The menu is created by the first click, not at start.
  EXPECT_EQ(ui.CanvasMenu(), nullptr);
  menuButton.Click();
  SceneNode* menu = ui.CanvasMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Parent(), nullptr);
  // Hiding the node stands for closing the menu; the next click must show it again, not copy the
  // template once more.
  menu->SetActive(false);
  menuButton.Click();
  EXPECT_EQ(ui.CanvasMenu(), menu);
  EXPECT_TRUE(menu->ActiveSelf());
  // The menu's canvas is the only one this test creates, so a count of one rules out a second
  // copy.
  EXPECT_EQ(scene().FindObjectsOfType<Canvas>(true).size(), 1u);
}

TEST_F(HudTest, TheCompletionViewHidesTheControlsPlaysItsSoundAndPulsesTheBanner) {
  // Install hands back the backend that was in place; it is kept here and put back at the end of
  // the test.
  auto installed = AudioBackend::Install(std::make_unique<NullAudioBackend>());
  // The cast holds because the current backend is the one installed on the line above.
  auto& audio = static_cast<NullAudioBackend&>(AudioBackend::Current());

  SceneNode& root = Node("Root");
  SceneNode& controlA = Node("ControlA", &root);
  SceneNode& controlB = Node("ControlB", &root);
  SceneNode& joystick = Node("Joystick", &root);
  joystick.SetPosition({540, 200, 0});
  SceneNode& viewNode = Node("View", &root);
  // Off before the view is added, so that it first wakes when Finish switches its node on.
  viewNode.SetActive(false);
  SceneNode& great = Node("Great", &viewNode);
  viewNode.AddComponent<ChangeStateLevelListener>();
  viewNode.AddComponent<AudioSource>();
  ViewComplete& view = viewNode.AddComponent<ViewComplete>();
  // The empty entry in the middle must be skipped without keeping ControlB from being hidden.
  view.levelActiveObjects = {&controlA, nullptr, &controlB};
  view.great = &great;
  view.joystick = &joystick;
  view.audioClip = AudioClip::Silence(0.5f);
  // Silence has no file behind it, so it is given a path by which the list of played sounds can be
  // checked.
  view.audioClip->SetAssetPath("clips/win.wav");
  EXPECT_FALSE(log.Contains("Awake"));  // not created while its node is off

  // A stage other than Finish leaves the view hidden.
  view.OnChangeStateLevel(Stage::FillingBox, false);
  EXPECT_FALSE(viewNode.ActiveSelf());
  view.OnChangeStateLevel(Stage::Finish, false);
  ASSERT_TRUE(viewNode.ActiveSelf());
  EXPECT_EQ(log.Count("Awake"), 1);
  EXPECT_FALSE(controlA.ActiveSelf());
  EXPECT_FALSE(controlB.ActiveSelf());
  ASSERT_EQ(audio.Played().size(), 1u);
  EXPECT_EQ(audio.Played()[0].clip, "clips/win.wav");
  // No frame has run yet, so this is the size the pulse starts from.
  EXPECT_FLOAT_EQ(great.LocalScale().x, 0.5f);

  Step(4, 0.125f);  // 0.5 s: full size
  EXPECT_NEAR(great.LocalScale().x, 1.0f, 1e-4f);
  // One whole pulse takes 1 s: 0.5 to 1.0 in the first four frames and back in the next four. The
  // joystick's slide is over by then too, and it moves in y alone.
  Step(4, 0.125f);  // 1 s: back to half size, joystick off screen
  EXPECT_NEAR(great.LocalScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(joystick.Position().y, ViewComplete::kJoystickOffScreenY, 1e-3f);
  EXPECT_FLOAT_EQ(joystick.Position().x, 540.0f);

  // Hiding the view gives the controls back, so a level that goes on after it has them again.
  viewNode.SetActive(false);
  EXPECT_TRUE(controlA.ActiveSelf());
  EXPECT_TRUE(controlB.ActiveSelf());
  AudioBackend::Install(std::move(installed));
}

}  // namespace
}  // namespace rg::test
