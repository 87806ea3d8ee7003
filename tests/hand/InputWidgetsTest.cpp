/*
 * Exercises the hand's input widgets: a 3D joystick steered by fingers on the screen, and the
 * swipe area, push button and interface button that report interactions. Joystick tests queue
 * pointers at projected world points, step once so the input takes them, then call the pointer
 * handlers directly. Button tests count the events raised by the swipe area, where presses of the
 * push button and interface button also arrive. A last test runs the interface button with neither
 * of the other two present.
 */
#include "fixtures/EngineFixture.h"
#include "fixtures/ParamNames.h"
#include "hand/ButtonInteract.h"
#include "hand/ControllerSwipe.h"
#include "hand/Joystick3D.h"
#include "hand/PhysicsButton.h"
#include "hand/Staging.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/widgets/EventTrigger.h"

namespace rg::test {
namespace {

// A stick on the floor plane y = 0 at the origin, seen from a camera straight above.
class Joystick3DTest : public EngineFixture {
 protected:
  Joystick3DTest() {
    auto cam = Detached("Camera");
    // Five units up and pitched 90 degrees, the camera looks straight down, so a floor point and
    // its screen point correspond one to one.
    cam->SetLocalPosition({0, 5, 0});
    cam->SetLocalEulerAngles({90, 0, 0});
    camera = &cam->AddComponent<Camera>();
    camera->isMain = true;
    Wake(scene(), std::move(cam));
    auto base = Detached("Stick");
    stick = &base->AddComponent<Joystick3D>();
    stick->handler = &base->CreateChild("Handle");
    Wake(scene(), std::move(base));
    Step(1);
  }
  // Drops the depth, which a pointer does not have.
  Vec2 ScreenOf(Vec3 world) const {
    Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Puts fingers down at the screen points of `worlds` and lets the input take them.
  void Fingers(std::initializer_list<Vec3> worlds) {
    // Each finger gets its own id, in list order, so they count as separate pointers.
    int id = 0;
    for (Vec3 w : worlds) Input::Queue().PressPointer(id++, ScreenOf(w));
    Step(1);
  }
  // These three pass empty events: the stick takes the finger's place from the input, so Fingers
  // must come first.
  void Press() { stick->OnPointerDown({}); }
  void Drag() { stick->OnDrag({}); }
  void Release() { stick->OnPointerUp({}); }

  Camera* camera = nullptr;
  Joystick3D* stick = nullptr;
};

// A finger's point on the floor and the Direction() it should give.
struct DragCase {
  Vec3 finger;
  Vec3 direction;
  friend void PrintTo(const DragCase& c, std::ostream* os) {
    *os << "finger " << c.finger.x << " " << c.finger.y << " " << c.finger.z;
  }
};

class Joystick3DDragTest : public Joystick3DTest, public ::testing::WithParamInterface<DragCase> {};

// Offsets are measured against the stick's reach of 0.3. A finger at x 0.6 is clamped to 0.3 and
// gives -1, since x is mirrored. At (0.15, 0.15) the length is about 0.21, so nothing is clamped:
// x gives -0.5, and z gives 0.5 squared, 0.25. At z -0.3 the ratio is -1 and its square 1.
TEST_P(Joystick3DDragTest, DirectionIsTheClampedOffsetWithASignedSquaredSecondAxis) {
  Fingers({GetParam().finger});
  Press();
  Drag();
  const Vec3 d = stick->Direction();
  EXPECT_NEAR(d.x, GetParam().direction.x, 1e-3f);
  EXPECT_NEAR(d.y, GetParam().direction.y, 1e-3f);
  EXPECT_FLOAT_EQ(d.z, 0.0f);
  EXPECT_TRUE(log.Contains("Drag"));
  EXPECT_TRUE(log.Contains("Drag Down"));
}

INSTANTIATE_TEST_SUITE_P(Offsets, Joystick3DDragTest,
                         ::testing::Values(DragCase{{0.6f, 0, 0}, {-1, 0, 0}},  // 0.6 away, clamped to force 0.3
                                           DragCase{{0.15f, 0, 0.15f}, {-0.5f, 0.25f, 0}},
                                           DragCase{{0, 0, -0.3f}, {0, 1, 0}}),
                         ReadableParamName{});

TEST_F(Joystick3DTest, ClampedDragKeepsLengthForceTowardTheFinger) {
  Fingers({{0.6f, 0, 0}});
  Press();
  Drag();
  // The stick's position stops at 0.3 while mousePos keeps the finger's true 0.6.
  EXPECT_NEAR((stick->PositionJoystick() - stick->Node().Position()).Magnitude(), 0.3f, 1e-4f);
  EXPECT_NEAR(stick->mousePos.x, 0.6f, 1e-3f);
  EXPECT_NEAR(Vec3::Angle(stick->handler->Forward(), stick->PositionJoystick() - stick->handler->Position()), 0.0f,
              0.1f);
}

TEST_F(Joystick3DTest, RightmostFingerSteers) {
  // The finger meant to win is put down second, so this fails if the first pointer is simply used.
  Fingers({{-0.1f, 0, 0.1f}, {0.2f, 0, 0}});
  Press();
  Drag();
  EXPECT_NEAR(stick->mousePos.x, 0.2f, 1e-3f);
  // A blend of both fingers would show here, as the other one lies at z 0.1.
  EXPECT_NEAR(stick->mousePos.z, 0.0f, 1e-3f);
}

TEST_F(Joystick3DTest, ReleaseZeroesTheDirectionUntilTheNextPressedDrag) {
  Fingers({{0.2f, 0, 0}});
  Press();
  Drag();
  // Makes sure there is a direction to lose; otherwise the zero checks below would prove nothing.
  ASSERT_FALSE(stick->Direction() == Vec3::Zero());
  Release();
  EXPECT_TRUE(stick->isJoystickUp);
  // The flag flips within Release itself, but the direction is checked only after a frame has run.
  Step(1);
  EXPECT_TRUE(stick->Direction() == Vec3::Zero());
  // The finger is still down in the input, so only the missing press can make this drag count for
  // nothing.
  Drag();  // not pressed: ignored
  Step(3);
  EXPECT_TRUE(stick->Direction() == Vec3::Zero());
  EXPECT_LT(Vec3::Angle(stick->handler->Forward(), Vec3::Up()), 90.0f);  // swinging upright
  Press();
  EXPECT_FALSE(stick->isJoystickUp);
  Drag();
  EXPECT_FALSE(stick->Direction() == Vec3::Zero());
}

// The swipe area, a push button with a cap and clickable child, and the interface's interact
// button (switched off in the level data) with an event trigger.
class InteractButtonsTest : public EngineFixture {
 protected:
  // Builds all three nodes completely, listeners included, before waking any, so that events
  // raised during start-up would be counted too.
  InteractButtonsTest() {
    auto ui = Detached("InteractButton");
    // Starts hidden so that the tests can see ButtonInteract switch its node on.
    ui->SetActive(false);
    trigger = &ui->AddComponent<EventTrigger>();
    EventTriggerEntry fromLevel;
    fromLevel.eventID = EventTriggerType::PointerDown;
    // Counts calls to the entry that came with the level, which should have been dropped by the
    // time a test runs.
    fromLevel.callback += [this](const PointerEventData&) { ++levelEntryCalls; };
    trigger->triggers.push_back(std::move(fromLevel));
    buttonInteract = &ui->AddComponent<ButtonInteract>();
    auto push = Detached("PushButton");
    button = &push->AddComponent<PhysicsButton>();
    SceneNode& cap = push->CreateChild("Cap");
    cap.SetLocalPosition({0, 0.1f, 0.01f});
    // The clickable part sits two levels below the button, under the cap, so a press on it has to
    // find its way up to the PhysicsButton.
    child = &cap.CreateChild("Collider").AddComponent<PhysicsButtonChild>();
    auto area = Detached("Swipe");
    swipe = &area->AddComponent<ControllerSwipe>();
    swipe->OnInteract += [this] { ++interacts; };
    swipe->OnTouch += [this] { ++touches; };
    // Adds the deltas up, so repeated drags show as a sum.
    swipe->OnDragListener += [this](Vec2 d) { drags += d; };
    Wake(scene(), std::move(ui));
    Wake(scene(), std::move(push));
    Wake(scene(), std::move(area));
    Step(1);
  }

  EventTrigger* trigger = nullptr;
  ButtonInteract* buttonInteract = nullptr;
  PhysicsButton* button = nullptr;
  PhysicsButtonChild* child = nullptr;
  ControllerSwipe* swipe = nullptr;
  int interacts = 0, touches = 0, levelEntryCalls = 0;
  Vec2 drags;
};

TEST_F(InteractButtonsTest, PushButtonClicksOnPressAndReleaseAndItsCapSinksAndReturns) {
  child->OnPointerDown({});
  EXPECT_EQ(interacts, 1);
  StepSeconds(0.5f);
  // The cap started at z 0.01, so it has sunk 0.03 along its local z; half a second is enough for
  // the whole way.
  EXPECT_NEAR(button->TransformButton()->LocalPosition().z, 0.04f, 1e-5f);
  child->OnPointerUp({});
  EXPECT_EQ(interacts, 2);
  StepSeconds(0.5f);
  // Compared exactly, x and y included: the cap must end on its starting position, not merely near
  // it.
  EXPECT_TRUE(button->TransformButton()->LocalPosition() == Vec3(0, 0.1f, 0.01f));
}

TEST_F(InteractButtonsTest, InterfaceButtonIsShownAndKeepsOnlyItsTwoEntries) {
  EXPECT_TRUE(buttonInteract->Node().ActiveSelf());
  ASSERT_EQ(trigger->triggers.size(), 2u);
  // The order matters to these checks: the release entry comes first, then the press.
  EXPECT_EQ(trigger->triggers[0].eventID, EventTriggerType::PointerUp);
  EXPECT_EQ(trigger->triggers[1].eventID, EventTriggerType::PointerDown);
  trigger->OnPointerDown({});
  trigger->OnPointerUp({});
  EXPECT_EQ(levelEntryCalls, 0);
  EXPECT_EQ(interacts, 2);  // press and release, through the push button
}

TEST_F(InteractButtonsTest, SwipeAreaReportsPressesDragsAndVirtualTaps) {
  swipe->OnPointerDown({});
  PointerEventData drag;
  drag.delta = {3, -2};
  swipe->OnDrag(drag);
  swipe->OnDrag(drag);
  EXPECT_EQ(touches, 1);
  // Two drags of (3, -2) add up to (6, -4), and neither counted as a touch.
  EXPECT_TRUE(drags == Vec2(6, -4));
  Input::Queue().TapButton(Input::kInteract);
  Input::Queue().TapButton(Input::kSwipe);
  Step(3);
  // A virtual tap counts as one interaction, unlike the push button, which reports its press and
  // its release separately. The swipe tap raises touches from 1 to 2.
  EXPECT_EQ(interacts, 1);
  EXPECT_EQ(touches, 2);
}

using ButtonInteractAloneTest = EngineFixture;

// With no push button or swipe area in the scene, the events have nothing to reach; they must pass
// without logging an error.
TEST_F(ButtonInteractAloneTest, PointerEventsWithoutCallbacksDoNothing) {
  auto ui = Detached("InteractButton");
  auto* trigger = &ui->AddComponent<EventTrigger>();
  ui->AddComponent<ButtonInteract>();
  Wake(scene(), std::move(ui));
  Step(1);
  trigger->OnPointerDown({});
  trigger->OnPointerUp({});
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace rg::test
