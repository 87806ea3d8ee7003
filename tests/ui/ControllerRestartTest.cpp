/*
 * Tests the restart controls together with the splash screen they fade through, the frame counter
 * and the stage buttons. Build assembles a small interface on a scene whose successors come from a
 * factory that records their indices, so a test can tell which scene was loaded, how often and
 * when. The tests then step frames of a fixed length, which makes the fade times exact counts of
 * frames.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/ControllerRestart.h"
#include "ui/SplashScreenLevel.h"

namespace rg::test {
namespace {

/// Restart controls on a scene of a build list whose loads are recorded.
class ControllerRestartTest : public EngineFixture {
 protected:
  // The nodes are put together under an inactive root that is switched on last, when the
  // references between the components are set. Each call replaces the scene and the pointers
  // below, so pointers kept from an earlier call must not be used. Without a splash, the pointer
  // stays as it was, null in a fresh fixture.
  void Build(int sceneCount, int buildIndex, bool withSplash = true) {
    engine().SetSceneFactory(
        [this](int index) {
          // Only scenes made by the factory are recorded; the starting scene is set directly and
          // leaves the list empty.
          loaded.push_back(index);
          return std::make_unique<Scene>("Loaded", index);
        },
        sceneCount);
    engine().SetScene(std::make_unique<Scene>("Level", buildIndex));
    SceneNode& root = Node("Ui");
    root.SetActive(false);
    if (withSplash) {
      SceneNode& splashNode = Node("Splash", &root);
      splashNode.SetActive(false);
      splashImage = &splashNode.AddComponent<Image>();
      splash = &splashNode.AddComponent<SplashScreenLevel>();
    }
    SceneNode& restartNode = Node("Restart", &root);
    restartNode.AddComponent<Button>();
    restart = &restartNode.AddComponent<ControllerRestart>();
    restart->splashScreenLevel_ = splash;
    group = &Node("Group", &root);
    restart->groupButtons = group;
    fps = &Node("Fps", &root).AddComponent<Text>();
    restart->fps = fps;
    root.SetActive(true);
  }

  std::vector<int> loaded;
  ControllerRestart* restart = nullptr;
  SplashScreenLevel* splash = nullptr;
  Image* splashImage = nullptr;
  SceneNode* group = nullptr;
  Text* fps = nullptr;
};

TEST_F(ControllerRestartTest, SceneChangesWrapAtTheEndOfTheBuildAndWaitForTheSplash) {
  enum class Call { NextScene, LoadMenu, ReloadScene };
  struct Case {
    const char* name;
    Call call;
    int from;
    int expected;
    bool behindSplash;
  };
  const std::vector<Case> cases = {
      {"next from the last scene wraps to 0", Call::NextScene, 4, 0, true},
      {"next from the middle", Call::NextScene, 2, 3, true},
      {"menu", Call::LoadMenu, 3, 0, true},
      {"reload at once", Call::ReloadScene, 2, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loaded.clear();
    Build(5, c.from);
    // 70 frames of 1/60 second are about 1.17 seconds.
    Step(70, 1.0f / 60.0f);  // the opening fade is over
    ASSERT_FALSE(splash->Node().ActiveSelf());

    if (c.call == Call::NextScene) restart->NextScene();
    if (c.call == Call::LoadMenu) restart->LoadMenu();
    if (c.call == Call::ReloadScene) restart->ReloadScene();
    if (c.behindSplash) {
      EXPECT_TRUE(splash->Node().ActiveSelf());
      // The load has to fall between two marks: not yet after 55 frames, about 0.92 seconds, but
      // done after 65, about 1.08 seconds. The alpha check shows that the splash nearly covers the
      // screen by then.
      Step(55, 1.0f / 60.0f);
      EXPECT_TRUE(loaded.empty()) << "loaded before the splash had faded in";
      EXPECT_GT(splashImage->Alpha(), 0.8f);
      Step(10, 1.0f / 60.0f);
    } else {
      Step(1);
    }
    // Comparing the whole list also catches a scene that is loaded twice. From index 4 of 5 scenes
    // the next would be 5, past the end, so 0 is expected.
    EXPECT_EQ(loaded, std::vector<int>{c.expected});
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), c.expected);
  }
}

TEST_F(ControllerRestartTest, WithoutASplashTheSceneChangesAtOnce) {
  Build(3, 2, false);
  restart->NextScene();
  Step();
  EXPECT_EQ(loaded, std::vector<int>{0});
}

TEST_F(ControllerRestartTest, TheSplashFadesOutAtTheStartAndSwitchesOffWhenAsked) {
  for (bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate);
    engine().SetScene(std::make_unique<Scene>("Level", 0));
    SceneNode& root = Node("Ui");
    root.SetActive(false);
    SceneNode& splashNode = Node("Splash", &root);
    splashNode.SetActive(false);
    Image& image = splashNode.AddComponent<Image>();
    SplashScreenLevel& s = splashNode.AddComponent<SplashScreenLevel>();
    s.isDeactivateInStart = deactivate;
    ControllerRestart& r = Node("Restart", &root).AddComponent<ControllerRestart>();
    r.splashScreenLevel_ = &s;
    root.SetActive(true);
    EXPECT_TRUE(splashNode.ActiveSelf());  // switched on by the restart controls

    // 31 frames, about 0.52 seconds, are in the middle of the fade; the 35 below bring it to 66
    // frames, 1.1 seconds, when it must be over. The flag decides only whether the transparent
    // splash is switched off as well.
    Step(31, 1.0f / 60.0f);
    EXPECT_GT(image.Alpha(), 0.0f);
    EXPECT_LT(image.Alpha(), 1.0f);
    EXPECT_TRUE(splashNode.ActiveSelf());
    Step(35, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);
    EXPECT_EQ(splashNode.ActiveSelf(), !deactivate);
  }
}

TEST_F(ControllerRestartTest, TheFrameCounterShowsTheFramesOfEachSecond) {
  struct Case {
    const char* name;
    float dt;
    int frames;
    std::string shown;
    float secondLeft;
  };
  const std::vector<Case> cases = {
      {"60 frames per second", 1.0f / 60.0f, 60, "60", 0.0f},
      {"64 frames per second", 1.0f / 64.0f, 64, "64", 0.0f},
      {"four quarters", 0.25f, 4, "4", 0.0f},
      {"not yet a second", 0.25f, 3, "", 0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(1, 0);
    Step(c.frames, c.dt);
    EXPECT_EQ(fps->GetText(), c.shown);
    // The time beyond the full second is carried over. Sixty steps of 1/60 need not add up to
    // exactly 1 in floating point, hence the tolerance. Three quarters of a second leave 0.75 and
    // a label still empty.
    EXPECT_NEAR(restart->second, c.secondLeft, 1e-4f);
  }
  // A single frame longer than a second takes off one second only.
  Build(1, 0);
  // Update is called directly with a chosen frame time: 1.5 - 1 leaves 0.5 seconds, the one frame
  // counted is shown, and the count starts again from 0.
  Time::SetDeltaTime(1.5f);
  restart->Update();
  EXPECT_EQ(fps->GetText(), "1");
  EXPECT_FLOAT_EQ(restart->second, 0.5f);
  EXPECT_EQ(restart->countFrame, 0);
}

TEST_F(ControllerRestartTest, ItsButtonTogglesTheGroupAndTheStageButtonsForwardWhenSubscribed) {
  Build(1, 0);
  Step();
  Button* button = restart->Node().GetComponent<Button>();
  button->Click();
  EXPECT_FALSE(group->ActiveSelf());
  button->Click();
  EXPECT_TRUE(group->ActiveSelf());

  restart->NextStage();  // nothing subscribed: nothing happens
  restart->LastStage();
  std::vector<std::string> calls;
  restart->nextStageAction += [&] { calls.push_back("next"); };
  restart->lastStageAction += [&] { calls.push_back("last"); };
  restart->NextStage();
  restart->LastStage();
  // One entry for each call shows that the calls made before anyone subscribed were not kept and
  // delivered later.
  EXPECT_EQ(calls, (std::vector<std::string>{"next", "last"}));
}

}  // namespace
}  // namespace rg::test
