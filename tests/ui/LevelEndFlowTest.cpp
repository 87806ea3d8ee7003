#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageChannel.h"
#include "platform/assets/Project.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/RectTransform.h"
#include "ui/ButtonMenuLevel.h"
#include "ui/DebugMode.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;

// Every level of the build list as shipped, finished with the HUD's stage button and left
// through the completion view's buttons, tapped with a finger as a player would.
class LevelEndFlowTest : public EngineFixture {
 protected:
  LevelEndFlowTest() {
    Services::Reset();
    StoredSettings::Instance().SetInt(DebugMode::kSettingKey, 1);  // the stage buttons are tapped
    app::RegisterAllTypes();
    ContentErrors errors;
    auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
    if (!project) throw std::runtime_error("project: " + errors.Texts().front());
    project_ = std::make_shared<const Project>(std::move(*project));
    UseBuildList(engine(), project_, std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, project_->Layers()));
    entered_ = StageChannel::Of(engine()).onStageEntered += [this](Stage s) { entered.push_back(s); };
  }
  ~LevelEndFlowTest() override {
    StageChannel::Of(engine()).onStageEntered -= entered_;
    Layers::Reset();
    Services::Reset();
  }

  int SceneCount() const { return static_cast<int>(project_->BuildList().size()); }
  ControllerScene* Controller() { return scene().FindFirstObjectOfType<ControllerScene>(); }
  void StepFor(double seconds) {
    const double end = Time::Now() + seconds;
    while (Time::Now() + kDt / 2 < end) Step();
  }

  // The active button whose click calls `method`; under `under` when that is given.
  Button* ButtonCalling(const std::string& method, SceneNode* under = nullptr) {
    for (Button* b : scene().FindObjectsOfType<Button>()) {
      if (under && b->NodePtr() != under && !b->Node().IsChildOf(*under)) continue;
      for (const UiCall& call : b->onClickCalls)
        if (call.method == method) return b;
    }
    return nullptr;
  }

  // A finger taps `button` on its centre; it must be the widget found there.
  void Tap(Button& button, const std::string& what) {
    const Vec2 at = button.Node().GetComponent<RectTransform>()->WorldRect().Center();
    SceneNode* hit = scene().System<EventSystem>().Raycast(at).node;
    EXPECT_TRUE(hit == button.NodePtr() || (hit && hit->IsChildOf(button.Node())))
        << what << " is covered by " << (hit ? hit->Path() : "nothing");
    Input::Queue().PressPointer(0, at);
    Input::Queue().ReleasePointer(0, at);
    Step(2);
  }

  // Loads `index`, waits out the opening splash and taps the stage button until `Finish`,
  // then waits for the completion view.
  void FinishLevel(int index) {
    ASSERT_TRUE(engine().LoadSceneNow(index));
    StepFor(1.1);
    for (int taps = 0; Controller()->State() != Stage::Finish; ++taps) {
      ASSERT_LT(taps, 64) << "the stage button never reached Finish";
      Button* next = ButtonCalling("NextStage");
      ASSERT_NE(next, nullptr) << "no button steps the stage forward";
      Tap(*next, "the next-stage button");
    }
    StepFor(1.2);
  }

  // Taps the completion view's button calling `method`. A node marks the scene left (a
  // reloaded scene may sit at the old one's address).
  void LeaveThrough(const std::string& method) {
    Node("LeftScene");
    SceneNode* view = scene().Find("Hud/ViewComplete");
    ASSERT_TRUE(view && view->ActiveInHierarchy()) << "no completion view on screen";
    Button* button = ButtonCalling(method, view);
    ASSERT_NE(button, nullptr) << "the completion view has no button calling " << method;
    Tap(*button, method);
  }

  // Steps until a new scene is active (at most three seconds), then until its first stage.
  void ExpectLevelStarts(int index) {
    for (int frames = 0; scene().Find("LeftScene") && frames < 180; ++frames) Step();
    ASSERT_EQ(scene().Find("LeftScene"), nullptr) << "no scene was loaded";
    EXPECT_EQ(scene().BuildIndex(), index);
    entered.clear();
    StepFor(1.1);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_FALSE(entered.empty()) << "the new level entered no stage";
    EXPECT_EQ(Controller()->CurrentIndexStage(), 1);
    SceneNode* splash = scene().Find("Hud/Splash");
    EXPECT_FALSE(splash && splash->ActiveInHierarchy()) << "the splash still covers the level";
  }

  std::vector<Stage> entered;

 private:
  std::shared_ptr<const Project> project_;
  ActionToken entered_ = 0;
};

TEST_F(LevelEndFlowTest, NextFromTheCompletionViewStartsTheNextLevelAndTheLastWrapsToTheFirst) {
  ASSERT_GE(SceneCount(), 1);
  for (int index = 0; index < SceneCount(); ++index) {
    SCOPED_TRACE("build index " + std::to_string(index));
    FinishLevel(index);
    LeaveThrough("NextScene");
    ExpectLevelStarts((index + 1) % SceneCount());
    EXPECT_EQ(log.Count("Routine not started"), 0);
  }
}

TEST_F(LevelEndFlowTest, AgainAndTheLevelMenuWorkFromTheCompletionView) {
  for (int index = 0; index < SceneCount(); ++index) {
    SCOPED_TRACE("build index " + std::to_string(index));
    FinishLevel(index);
    LeaveThrough("ReloadScene");
    ExpectLevelStarts(index);

    FinishLevel(index);
    LeaveThrough("OpenMenu");
    auto buttons = scene().FindObjectsOfType<ButtonMenuLevel>();
    ASSERT_FALSE(buttons.empty()) << "the level menu did not open";
    Step(3);  // a finger comes later than the menu's first layout
    Button* first = buttons.front()->Node().GetComponent<Button>();
    ASSERT_NE(first, nullptr);
    Tap(*first, "the first level's button");
    ExpectLevelStarts(0);
  }
}

}  // namespace
}  // namespace rg::test
