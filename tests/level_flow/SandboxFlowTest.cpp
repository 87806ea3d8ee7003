/*
 * Plays the sandbox level from load to its end through queued pointer events, then reads the
 * result from the hand, the grip, the HUD and the log. SetUp loads the level and runs one frame
 * before it takes the hand and grip that the tests use. One test follows the stages from the
 * controller to their listeners, the other steers the arm with the stick and grabs a cube with the
 * button. Times given to StepTo are absolute engine clock readings, so they must rise within a
 * test.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/ControllerSwipe.h"
#include "hand/GripPoint.h"
#include "hand/SandboxLevel.h"
#include "hand/Target.h"
#include "level_flow/ControllerScene.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/services/Services.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Joystick.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/ControllerUI.h"
#include "ui/DebugMode.h"
#include "ui/InteractButtonView.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;
using State = GripPoint::State;

// The sandbox level as shipped, with its HUD and level controller, played with fingers on
// the HUD's widgets.
class SandboxFlowTest : public EngineFixture {
 protected:
  SandboxFlowTest() {
    Services::Reset();
    // The constructor runs before SetUp, so the setting is already stored when the level loads.
    StoredSettings::Instance().SetInt(DebugMode::kSettingKey, 1);  // the stage buttons are tapped
  }
  ~SandboxFlowTest() override {
    Layers::Reset();
    Services::Reset();
  }

  void SetUp() override {
    ASSERT_EQ(LoadSandbox(engine()), std::vector<std::string>{});
    Step();
    hand = ControllerHand::Instance();
    ASSERT_NE(hand, nullptr);
    grip = hand->gripPoint.get();
    ASSERT_NE(grip, nullptr);
  }

  // Throws instead of returning null, so a wrong path fails the test with the path in its message
  // and callers can use the reference directly. The components they then ask for can still be
  // null.
  SceneNode& At(const char* path) {
    SceneNode* n = scene().Find(path);
    if (!n) throw std::runtime_error(std::string("no node ") + path);
    return *n;
  }
  Vec2 CentreOf(const char* path) { return At(path).GetComponent<RectTransform>()->WorldRect().Center(); }
  ControllerScene& Controller() { return *At("LevelController").GetComponent<ControllerScene>(); }
  // Runs frames until the engine clock reaches `time` seconds.
  void StepTo(double time) {
    while (Time::Now() + kDt / 2 < time) Step();
  }
  // A finger taps a HUD widget: down in one frame, up in the next, on the widget's centre.
  void Tap(const char* path) {
    // A widget lying over the target would swallow the tap, so this names the covered path here
    // instead of leaving a puzzling stage mismatch later.
    EXPECT_EQ(scene().System<EventSystem>().Raycast(CentreOf(path)).node, &At(path)) << path << " is covered";
    Input::Queue().PressPointer(0, CentreOf(path));
    Input::Queue().ReleasePointer(0, CentreOf(path));
    Step(2);
  }

  ControllerHand* hand = nullptr;
  GripPoint* grip = nullptr;
};

TEST_F(SandboxFlowTest, EveryPartOfTheLevelHearsTheStagesAndTheStageButtonsFinishIt) {
  EXPECT_EQ(scene().FindObjectsOfType<ControllerSwipe>().size(), 1u);
  EXPECT_EQ(scene().FindObjectsOfType<Joystick>().size(), 1u);
  auto* swipe = At("Hud/SwipeArea").GetComponent<ControllerSwipe>();
  EXPECT_EQ(At("Hud").GetComponent<ControllerUI>()->controllerSwipe.get(), swipe);
  // Compares addresses: the hand must expose the very event object of the HUD's swipe area, not an
  // equal one.
  EXPECT_EQ(ControllerHand::Interact(), &swipe->OnInteract);

  StepTo(0.55);
  ASSERT_EQ(Controller().State(), Stage::FillingBox);
  EXPECT_EQ(grip->GetStage(), Stage::FillingBox);
  EXPECT_EQ(hand->GetTarget()->GetStage(), Stage::FillingBox);
  EXPECT_EQ(At("Panels").GetComponent<ControllerPanelsMoving>()->GetStage(), Stage::FillingBox);
  StepTo(1.2);
  EXPECT_EQ(At("Hud/TaskPanel/Label").GetComponent<Text>()->GetText(), "Заполните коробку предметами");

  // A single tap takes this level from FillingBox straight to Finish.
  Tap("Hud/Group/NextStage");
  ASSERT_EQ(Controller().State(), Stage::Finish);
  EXPECT_EQ(grip->GetStage(), Stage::Finish);
  EXPECT_EQ(At("Hud/CoinsPanel/Coins").GetComponent<Text>()->GetText(), "50");
  StepTo(3.5);
  EXPECT_TRUE(At("Hud/ViewComplete").ActiveSelf());
  EXPECT_FALSE(At("Hud/Interact").ActiveSelf());
  EXPECT_LT(Vec3::Distance(At("Camera").Position(), At("FinishView").Position()), 0.5f);
  // The streamed text is evaluated only when the check fails, so index 0 is not read from an empty
  // list.
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
}

TEST_F(SandboxFlowTest, TheHudStickSteersTheArmAndTheHudGrabButtonTakesTheCube) {
  const Vec3 start = hand->GetTarget()->Node().Position();
  SceneNode& cube = At("Objects/Cube1");
  // Read before any touch, as the ring moves with the thumb and must later be compared with this
  // place.
  const Vec2 ringRest = CentreOf("Hud/Joystick/Ring");
  const Vec2 stick = ringRest + Vec2(40, 120);  // the thumb lands off the ring's resting place
  auto* view = At("Hud/Interact").GetComponent<InteractButtonView>();
  ASSERT_NE(view, nullptr);
  const Image& face = *At("Hud/Interact").GetComponent<Image>();
  const Text& caption = *At("Hud/Interact/Caption").GetComponent<Text>();
  StepTo(1.1);  // the splash covers the screen for the first second
  EXPECT_EQ(caption.GetText(), "ВЗЯТЬ");
  EXPECT_EQ(face.color, view->colorIdle) << "nothing to take yet";
  // The touch point must hit the joystick's own area although it lies 40 and 120 units off the
  // ring's centre; otherwise the press would not reach the stick.
  EXPECT_EQ(scene().System<EventSystem>().Raycast(stick).node, &At("Hud/Joystick"));
  Input::Queue().PressPointer(0, stick);
  Step();
  EXPECT_EQ(CentreOf("Hud/Joystick/Ring"), stick) << "the ring comes to the thumb";
  Input::Queue().MovePointer(0, stick + Vec2(400, 0));  // beyond the reach: full right
  StepTo(1.5);
  Input::Queue().ReleasePointer(0, stick + Vec2(400, 0));
  StepTo(2.1);
  EXPECT_EQ(CentreOf("Hud/Joystick/Ring"), ringRest) << "the ring goes back when the thumb lifts";
  EXPECT_GT(hand->GetTarget()->Node().Position().x, start.x + 0.1f);
  ASSERT_EQ(grip->state(), State::ReadyToGrab);
  ASSERT_TRUE(grip->HasActionInteract());
  EXPECT_EQ(face.color, view->colorArmed) << "a tap would take the cube";

  // Press and release are queued a frame apart, unlike in Tap, so that the pressed colour can be
  // seen between them. The grip's state is checked once the finger has lifted.
  const Vec2 button = CentreOf("Hud/Interact");
  EXPECT_EQ(scene().System<EventSystem>().Raycast(button).node, &At("Hud/Interact"));
  Input::Queue().PressPointer(0, button);
  Step();
  EXPECT_EQ(face.color, view->colorPressed);
  Input::Queue().ReleasePointer(0, button);
  Step();
  EXPECT_NE(grip->state(), State::ReadyToGrab);
  StepTo(2.8);
  EXPECT_EQ(grip->state(), State::Raise);
  // Holding is done by parenting: the cube becomes a child of the grip's node and so moves with
  // it.
  EXPECT_EQ(cube.Parent(), &grip->Node());
  EXPECT_EQ(caption.GetText(), "ПОЛОЖИТЬ");
  EXPECT_EQ(face.color, view->colorIdle) << "not over the drop-off point yet";
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
}

}  // namespace
}  // namespace rg::test
