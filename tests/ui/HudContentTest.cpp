/*
 * Plays the shipped HUD in a running engine and checks it as a player would see it, down to
 * captions, coins, pause state and which widget takes a tap. A test loads a scene, steps time in
 * frames or seconds, taps widgets by scene path, then reads the nodes back. Time matters
 * throughout: the first stage, the splash, the task text and the completion view appear after
 * delays, so checks follow steps long enough to pass them. Tests about the level menu or the
 * reload first hand the engine a build list from the project's content. The last test feeds broken
 * components to the loader and reads its messages.
 */
#include <gtest/gtest.h>

#include "app/AllTypes.h"
#include "fixtures/EngineFixture.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageChannel.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/ButtonMenuLevel.h"
#include "ui/ControllerMenuLevels.h"
#include "ui/ControllerUI.h"
#include "ui/DebugMode.h"
#include "ui/HudLevel.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;

// Shared lookups by scene path. The references they return belong to the current scene, so look
// nodes up again after a load or restart.
class HudContentTest : public EngineFixture {
 protected:
  // The reset comes first, so that the debug setting is written into fresh services and outlasts
  // it.
  HudContentTest() {
    Services::Reset();
    StoredSettings::Instance().SetInt(DebugMode::kSettingKey, 1);  // the stage buttons are tapped
    app::RegisterAllTypes();                                       // the shipped levels name types of every subsystem
  }
  // The stored stars and debug setting must not reach the next test.
  ~HudContentTest() override { Services::Reset(); }

  // A missing path throws with its name, which tells more than a null dereference in the middle of
  // a test.
  SceneNode& At(const char* path) {
    SceneNode* n = scene().Find(path);
    if (!n) throw std::runtime_error(std::string("no node ") + path);
    return *n;
  }
  // The node must carry a Text; a missing one is not checked for here.
  std::string TextOf(const char* path) { return At(path).GetComponent<Text>()->GetText(); }
  /// Clicks a widget through the event system, as a finger would: press and release at its
  /// centre on screen.
  void Tap(const char* path) {
    Rect r = At(path).GetComponent<RectTransform>()->WorldRect();
    EventSystem& events = scene().System<EventSystem>();
    // The raycast proves that no other widget covers the centre; the click itself then goes
    // straight to the button. A covered widget fails the test but is still clicked, because this
    // is an expectation and not an assertion.
    EXPECT_EQ(events.Raycast(r.Center()).node, &At(path)) << path << " is not the topmost widget";
    At(path).GetComponent<Button>()->Click();
  }
  EventSystem& events() { return scene().System<EventSystem>(); }
  // Relies on the node name "LevelController" given in kHudLevel, so it suits tests that load that
  // level.
  ControllerScene& Controller() { return *At("LevelController").GetComponent<ControllerScene>(); }
};

// Follows one level in a single scene, so each block starts from the state the block before it
// left.
TEST_F(HudContentTest, TheShippedHudRunsALevelFromSplashToCompletionView) {
  std::vector<std::string> errors = LoadSceneJson(kHudLevel);
  ASSERT_TRUE(errors.empty()) << errors[0];
  SceneNode& splash = At("Hud/Splash");
  EXPECT_TRUE(splash.ActiveSelf());
  EXPECT_EQ(TextOf("Hud/CoinsPanel/Coins"), "0");

  StepSeconds(0.5f);
  Step();  // the frame at 0.5 s enters the first stage
  EXPECT_EQ(Controller().State(), Stage::FillingBox);
  Step();  // the panel's animator takes the trigger in the next frame
  EXPECT_EQ(At("Hud/TaskPanel").GetComponent<Animator>()->CurrentStateName(), "NewTask");
  // With the steps above this passes 1.1 s in all: later than the half second the label waits
  // after the stage is entered at 0.5 s, and later than the splash's fade.
  StepSeconds(0.6f);
  EXPECT_EQ(TextOf("Hud/TaskPanel/Label"), "Заполните коробку предметами");
  EXPECT_FALSE(splash.ActiveSelf());  // faded out after a second

  Tap("Hud/Group/NextStage");
  EXPECT_EQ(Controller().State(), Stage::ClosingBox);
  Tap("Hud/Group/LastStage");
  EXPECT_EQ(Controller().State(), Stage::FillingBox);
  Tap("Hud/RestartButton");  // II pauses behind its overlay
  EXPECT_TRUE(At("Hud/PauseOverlay").ActiveSelf());
  EXPECT_TRUE(engine().IsPaused());
  // Canvases lay out after the updates, so the overlay just shown gets a frame before Tap reads
  // its button's rectangle.
  Step();
  Tap("Hud/PauseOverlay/Resume");
  EXPECT_FALSE(At("Hud/PauseOverlay").ActiveSelf());
  EXPECT_FALSE(engine().IsPaused());
  EXPECT_TRUE(At("Hud/Group").ActiveSelf());
  // LastStage went back to FillingBox, so three taps lead through ClosingBox and one more stage to
  // Finish.
  for (int i = 0; i < 3; ++i) Tap("Hud/Group/NextStage");
  ASSERT_EQ(Controller().State(), Stage::Finish);
  // The level plays as build index 0 and earns 50 x 1.
  EXPECT_EQ(TextOf("Hud/CoinsPanel/Coins"), "50");

  StepSeconds(1.1f);
  SceneNode& view = At("Hud/ViewComplete");
  EXPECT_TRUE(view.ActiveSelf());
  EXPECT_FALSE(At("Hud/Group").ActiveSelf());
  EXPECT_FALSE(At("Hud/TaskPanel").ActiveSelf());
  float scale = At("Hud/ViewComplete/Great").LocalScale().x;
  // The banner pulses between 0.5 and 1.0 and starts at 0.5, so a value strictly above 0.5 shows
  // that the pulse is running, whatever its phase.
  EXPECT_GT(scale, 0.5f);
  EXPECT_LE(scale, 1.0f);
  EXPECT_LT(At("Hud/Joystick").Position().y, 330.0f);
  // The button is only probed, not clicked, so the scene stays as it is.
  EXPECT_EQ(
      events().Raycast(At("Hud/ViewComplete/Panel/NextLevel").GetComponent<RectTransform>()->WorldRect().Center()).node,
      &At("Hud/ViewComplete/Panel/NextLevel"));
}

// The stage steps and the frame counter are the developer's: a player's HUD (no stored
// "Debug", no --debug) hides them and keeps the reload and menu buttons.
TEST_F(HudContentTest, TheStageButtonsAndFrameCounterShowOnlyInDebugMode) {
  // One row per way to reach debug mode; a stored 0 must act like no stored value.
  struct Case {
    const char* name;
    int stored;   // the stored "Debug" setting; -1 for never stored
    bool forced;  // --debug
    bool shown;
  };
  const Case cases[] = {
      {"a player's settings", -1, false, false},
      {"Debug stored as 0", 0, false, false},
      {"Debug stored as 1", 1, false, true},
      {"--debug", -1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the 1 stored by the constructor or by an earlier row would still be there in
    // the rows that stand for "never stored".
    Services::Reset();
    if (c.stored >= 0) StoredSettings::Instance().SetInt(DebugMode::kSettingKey, c.stored);
    // Set in each row, false included, so that no row depends on the one before.
    DebugMode::SetForced(c.forced);
    // Each row loads the level anew, after both settings are in place.
    ASSERT_TRUE(LoadSceneJson(kHudLevel).empty());
    Step();
    for (const char* path : {"Hud/Group/NextStage", "Hud/Group/LastStage", "Hud/Fps"})
      EXPECT_EQ(At(path).ActiveSelf(), c.shown) << path;
    // These two stay visible in all four rows, which shows that the group as a whole is not what
    // gets hidden.
    EXPECT_TRUE(At("Hud/Group/Reload").ActiveSelf());
    EXPECT_TRUE(At("Hud/Group/Menu").ActiveSelf());
  }
}

TEST_F(HudContentTest, TheMenuButtonOpensTheLevelMenuWithOneNumberedButtonPerLevel) {
  // The menu file lays out one button; the menu copies it for each scene of the build list.
  ContentErrors loadErrors;
  auto loadedProject = Project::Load(ROBOGRIP_CONTENT_DIR, loadErrors);
  ASSERT_TRUE(loadedProject) << loadErrors.Texts()[0];
  auto project = std::make_shared<const Project>(std::move(*loadedProject));
  // The menu makes its buttons from this list, so it has to be installed before the menu is first
  // opened.
  UseBuildList(engine(), project, std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers()));
  std::vector<std::string> errors = LoadSceneJson(kHudLevel);
  ASSERT_TRUE(errors.empty()) << errors[0];
  StepSeconds(1.1f);  // the splash is gone
  Tap("Hud/Group/Menu");
  // The menu is a root of its own and not a child of the HUD, so it is reached through
  // ControllerUI.
  SceneNode* menu = At("Hud").GetComponent<ControllerUI>()->CanvasMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<ButtonMenuLevel*> buttons = menu->GetComponentsInChildren<ButtonMenuLevel>(true);
  ASSERT_EQ(buttons.size(), project->BuildList().size())
      << "the level menu should have one button per scene of the build list";
  // In the order of the build list: adding, moving or renaming a level there means changing this
  // list too.
  const std::vector<std::string> names = {"Первая упаковка",         "Бургер с помидором",
                                          "Вторая упаковка",         "Стопка на гриле",
                                          "Пицца с салями",          "Чизбургер с луком",
                                          "Двойная стопка на гриле", "Двойной бургер с помидором",
                                          "Полная коробка",          "Яркая коробка",
                                          "Высокий бургер"};
  // The loop indexes both lists with the same i, so their sizes must agree first.
  ASSERT_EQ(buttons.size(), names.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Players count from 1: build index 0 shows "1".
    EXPECT_EQ(buttons[i]->textNumLevel->GetText(), std::to_string(i + 1));
    EXPECT_EQ(buttons[i]->textNameLevel->GetText(), names[i]);
  }
  Step();
  // The overlay lies above the HUD: its buttons take the taps.
  Rect r = buttons[0]->Node().GetComponent<RectTransform>()->WorldRect();
  EXPECT_EQ(events().Raycast(r.Center()).node, &buttons[0]->Node());
}

// Each button shows what the player did on its level: the best stars and a finished mark on
// the levels with a record, and which level is being played.
TEST_F(HudContentTest, TheLevelMenuShowsTheStoredStarsTheFinishedLevelsAndTheOneBeingPlayed) {
  ContentErrors loadErrors;
  auto loadedProject = Project::Load(ROBOGRIP_CONTENT_DIR, loadErrors);
  ASSERT_TRUE(loadedProject) << loadErrors.Texts()[0];
  auto project = std::make_shared<const Project>(std::move(*loadedProject));
  UseBuildList(engine(), project, std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers()));
  // The key is "Stars." and the scene's name. A stored 0 is still a record: that level counts as
  // finished and shows three empty stars, while a level with no key shows no stars at all.
  StoredSettings::Instance().SetInt("Stars.packing1", 3);
  StoredSettings::Instance().SetInt("Stars.packing2", 0);
  StoredSettings::Instance().SetInt("Stars.pizza_salami", 12);  // damaged: finished, stars unknown
  std::vector<std::string> errors = LoadSceneJson(kHudLevel);   // plays as build index 0
  ASSERT_TRUE(errors.empty()) << errors[0];
  StepSeconds(1.1f);
  Tap("Hud/Group/Menu");
  SceneNode* menu = At("Hud").GetComponent<ControllerUI>()->CanvasMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<ButtonMenuLevel*> buttons = menu->GetComponentsInChildren<ButtonMenuLevel>(true);
  // The second level has no record at this point, so its face gives the colour of an unfinished
  // button to compare the others with.
  const Rgba unfinished = buttons[1]->face->color;
  struct Expected {
    const char* stars;
    bool finished;
  };
  // The levels after these six have no record, as the second.
  const Expected expected[] = {{"★★★", true}, {"", false}, {"☆☆☆", true}, {"", false}, {"☆☆☆", true}, {"", false}};
  // The expectations must not outnumber the buttons, or some rows would go unchecked without
  // notice.
  ASSERT_GE(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // From index 6 on, the row of the second level is used: no stars and not finished.
    const Expected& e = i < std::size(expected) ? expected[i] : expected[1];
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i]->textStars->GetText(), e.stars);
    EXPECT_EQ(buttons[i]->finishedMark->ActiveSelf(), e.finished);
    EXPECT_EQ(buttons[i]->face->color, e.finished ? buttons[i]->finishedColor : unfinished);
    // Being played and being finished are separate marks: index 0 carries both, indices 2 and 4
    // only the finished one.
    EXPECT_EQ(buttons[i]->currentMark->ActiveSelf(), i == 0);
  }

  // Reopened after a level was finished, the menu shows it.
  menu->GetComponent<ControllerMenuLevels>()->Close();
  // This is the level at index 1, which had no record when the menu was first opened.
  StoredSettings::Instance().SetInt("Stars.burger_tomato", 2);
  Tap("Hud/Group/Menu");
  // The pointers taken before closing are used again, so reopening must refresh the same buttons
  // and not build new ones. Two stars of three read "★★☆".
  EXPECT_EQ(buttons[1]->textStars->GetText(), "★★☆");
  EXPECT_TRUE(buttons[1]->finishedMark->ActiveSelf());
}

TEST_F(HudContentTest, TheLevelMenuClosesWithItsButtonAndThePauseKeyClosesItOrPauses) {
  std::vector<std::string> errors = LoadSceneJson(kHudLevel);
  ASSERT_TRUE(errors.empty()) << errors[0];
  StepSeconds(1.1f);
  ControllerUI& ui = *At("Hud").GetComponent<ControllerUI>();
  Tap("Hud/Group/Menu");
  SceneNode* menu = ui.CanvasMenu();
  ASSERT_NE(menu, nullptr);
  Step();
  SceneNode* close = menu->Find("Close");
  ASSERT_NE(close, nullptr) << "the level menu has no Close button";
  // Tap takes a scene path, while this button is found through the menu node, so the same check
  // for covering widgets is made by hand.
  Rect r = close->GetComponent<RectTransform>()->WorldRect();
  ASSERT_EQ(events().Raycast(r.Center()).node, close) << "the Close button is covered";
  close->GetComponent<Button>()->Click();
  EXPECT_FALSE(menu->ActiveSelf());
  Step();
  Tap("Hud/Group/Menu");  // the HUD takes taps again, and the menu comes back as it was
  // Closing hides the menu and keeps it; a second click shows the same node again.
  EXPECT_EQ(ui.CanvasMenu(), menu);
  EXPECT_TRUE(menu->ActiveSelf());

  // What must hold after one press of the pause key.
  struct Press {
    const char* what;
    bool menuOpen, overlayShown, paused;
  };
  // The order counts, since each press starts from the state the last one left. The first row also
  // shows that one press does one thing: it closes the menu without pausing as well.
  for (const Press& press :
       {Press{"the pause key closes the open menu", false, false, false},
        Press{"then pauses behind the overlay", false, true, true}, Press{"and resumes", false, false, false}}) {
    SCOPED_TRACE(press.what);
    // The press is queued, so frames must run before its effect can be checked.
    Input::Queue().TapButton(Input::kPause);
    Step(2);
    EXPECT_EQ(ui.CanvasMenu(), menu);
    EXPECT_EQ(menu->ActiveSelf(), press.menuOpen);
    EXPECT_EQ(At("Hud/PauseOverlay").ActiveSelf(), press.overlayShown);
    EXPECT_EQ(engine().IsPaused(), press.paused);
  }
}

// Two ways out of the overlay: to the level menu, where the pause lasts until the menu is closed,
// and to a restart, which ends the pause.
TEST_F(HudContentTest, ThePauseOverlayHandsThePauseToTheLevelMenuAndRestarts) {
  ContentErrors loadErrors;
  auto loadedProject = Project::Load(ROBOGRIP_CONTENT_DIR, loadErrors);
  ASSERT_TRUE(loadedProject) << loadErrors.Texts()[0];
  auto project = std::make_shared<const Project>(std::move(*loadedProject));
  UseBuildList(engine(), project, std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers()));
  std::vector<std::string> errors = LoadSceneJson(kHudLevel);
  ASSERT_TRUE(errors.empty()) << errors[0];
  StepSeconds(1.1f);
  ControllerUI& ui = *At("Hud").GetComponent<ControllerUI>();
  // Despite its name this button opens the pause overlay; the reload is done by the overlay's own
  // Restart below.
  Tap("Hud/RestartButton");
  Step();
  for (const char* caption : {"Hud/PauseOverlay/Title", "Hud/PauseOverlay/Resume/Caption",
                              "Hud/PauseOverlay/Restart/Caption", "Hud/PauseOverlay/Levels/Caption"})
    EXPECT_FALSE(TextOf(caption).empty()) << caption;
  Tap("Hud/PauseOverlay/Levels");
  ASSERT_NE(ui.CanvasMenu(), nullptr);
  EXPECT_TRUE(ui.CanvasMenu()->ActiveSelf());
  EXPECT_FALSE(At("Hud/PauseOverlay").ActiveSelf());
  EXPECT_TRUE(engine().IsPaused()) << "the menu holds the pause the overlay let go of";
  Step();
  ui.CanvasMenu()->Find("Close")->GetComponent<Button>()->Click();
  EXPECT_FALSE(engine().IsPaused()) << "closing the menu goes back to the game";

  Tap("Hud/RestartButton");
  Step();
  // Kept for its address alone. After the restart the old scene's nodes must not be used, and that
  // goes for `ui` as well.
  SceneNode* before = &At("Hud");
  Tap("Hud/PauseOverlay/Restart");
  Step();
  EXPECT_NE(&At("Hud"), before) << "the level was loaded again";
  EXPECT_FALSE(engine().IsPaused()) << "the reloaded level plays";
  EXPECT_FALSE(At("Hud/PauseOverlay").ActiveSelf());
}

TEST_F(HudContentTest, TheSampleLevelRunsItsStagesUnderTheHud) {
  ContentErrors errors;
  LoadedScene loaded;
  ASSERT_TRUE(SceneLoader::LoadFile(Assets(), "levels/sample.json", loaded, errors)) << errors.Texts()[0];
  // Build index 1 makes this the second level, which doubles the coins checked below.
  engine().SetScene(SceneLoader::MakeScene(std::move(loaded), "sample", 1));  // played as the second level
  std::vector<Stage> entered;
  // Subscribed before the first step, or the entry into FillingBox would be missed.
  ActionToken token = StageChannel::Of(engine()).onStageEntered += [&](Stage s) { entered.push_back(s); };
  StepSeconds(1.2f);
  for (int i = 0; i < 3; ++i) Tap("Hud/Group/NextStage");
  StepSeconds(1.1f);
  // The handler holds a reference to the local `entered`, so it must be removed before the test
  // returns.
  StageChannel::Of(engine()).onStageEntered -= token;
  // Comparing the whole list also proves that no stage was skipped or entered twice.
  EXPECT_EQ(entered, (std::vector<Stage>{Stage::FillingBox, Stage::ClosingBox, Stage::PaintingBox, Stage::Finish}));
  EXPECT_EQ(TextOf("Hud/CoinsPanel/Coins"), "100");  // the second level earns 50 x 2
  EXPECT_TRUE(At("Hud/ViewComplete").ActiveSelf());
  // The camera glides toward its finish viewpoint.
  EXPECT_LT(Vec3::Distance(At("Camera").Position(), At("FinishView").Position()), 1.0f);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
}

TEST_F(HudContentTest, BadInterfaceContentIsRefusedNamingTheFieldAndWhatIsExpected) {
  struct Case {
    const char* name;
    std::string components;  // of a node beside one with id "r" holding a ControllerRestart
    // Pieces the joined messages must contain: the path of the bad field and, where it helps, the
    // bad value and a valid alternative. For the method "Explode" that alternative is "NextScene".
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {"a call to an operation that is not there",
       R"({"type": "Button", "onClickCalls": [{"target": "@r:ControllerRestart", "method": "Explode"}]})",
       {"/nodes/1/components/0/onClickCalls/0/method", "Explode", "NextScene"}},
      {"a call without a method",
       R"({"type": "Button", "onClickCalls": [{"target": "@r:ControllerRestart"}]})",
       {"/nodes/1/components/0/onClickCalls/0", "expected a call"}},
      {"an event entry of an unknown kind",
       R"({"type": "EventTrigger", "triggers": [{"eventID": "Hover"}]})",
       {"/nodes/1/components/0/triggers/0/eventID", "PointerDown"}},
      {"a sound that is not there",
       R"({"type": "ViewComplete", "audioClip": "clips/none.wav"})",
       {"/nodes/1/components/0/audioClip", "clips/none.wav"}},
      {"an animator asset that is not one",
       R"({"type": "Animator", "controller": "recipes/sample.json"})",
       {"/nodes/1/components/0/controller"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad component is the first one of the second node, which is why the expected paths begin
    // with /nodes/1/components/0.
    std::vector<std::string> errors = LoadSceneJson(
        R"({"nodes": [{"id": "r", "components": [{"type": "ControllerRestart"}]}, {"name": "B", "components": [)" +
        c.components + "]}]}");
    ASSERT_FALSE(errors.empty());
    // The messages are joined, so the pieces may be spread over several of them.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    // Text loaded from a string has no file name, so "<json>" must stand in its place.
    EXPECT_NE(all.find("<json>"), std::string::npos) << all;
    for (const auto& m : c.mentions) EXPECT_NE(all.find(m), std::string::npos) << m << " not in\n" << all;
  }
}

}  // namespace
}  // namespace rg::test
