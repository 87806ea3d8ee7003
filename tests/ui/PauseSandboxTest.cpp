#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "app/StateHash.h"
#include "hand/SandboxLevel.h"
#include "hand/Target.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "ui/ControllerUI.h"

namespace rg::test {
namespace {

// The shipped sandbox paused by what a player has for it, then played at as hard as a
// player can: the state must not move until the game resumes.
class PauseSandboxTest : public SandboxFixture {
 protected:
  ControllerUI& Ui() { return *scene().FindFirstObjectOfType<ControllerUI>(); }

  /// A finger's tap at the centre of a widget, through the event system.
  void TapScreen(SceneNode& widget) {
    const Vec2 at = ScreenCentre(widget);
    Input::Queue().PressPointer(1, at);
    Step();
    Input::Queue().ReleasePointer(1, at);
    Step();
  }
  Vec2 ScreenCentre(SceneNode& widget) {
    const float scale = widget.GetComponentInParent<Canvas>()->ScaleFactor();
    const Vec2 c = widget.GetComponent<RectTransform>()->WorldRect().Center();
    return {c.x * scale, c.y * scale};
  }
  SceneNode& Hud(const char* path) { return *scene().Find(std::string("Hud/") + path); }

  /// 300 frames of everything the controls take: the stick swept round, interact and swipe
  /// taps, fingers on the interact button and in the stick's area.
  void PlayHard() {
    const Vec2 interact = ScreenCentre(Hud("Interact"));
    const Vec2 stickArea = ScreenCentre(Hud("Joystick"));
    for (int frame = 0; frame < 300; ++frame) {
      const float a = static_cast<float>(frame) * 0.1f;
      Input::Queue().SetAxis(Input::kStick, {std::cos(a), std::sin(a)});
      switch (frame % 20) {
        case 0:
          Input::Queue().TapButton(Input::kInteract);
          break;
        case 5:
          Input::Queue().TapButton(Input::kSwipe);
          break;
        case 10:
          Input::Queue().PressPointer(2, interact);
          break;
        case 12:
          Input::Queue().ReleasePointer(2, interact);
          break;
        case 14:
          Input::Queue().PressPointer(3, stickArea);
          break;
        case 16:
          Input::Queue().MovePointer(3, {stickArea.x + 150, stickArea.y + 150});
          break;
        case 18:
          Input::Queue().ReleasePointer(3, stickArea);
          break;
      }
      Step();
    }
    Input::Queue().ReleaseAxis(Input::kStick);
  }
};

TEST_F(PauseSandboxTest, APausedLevelStandsStillUnderTheControlsUntilItResumes) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"the II button and its overlay", [&] { TapScreen(Hud("RestartButton")); },
       [&] { TapScreen(Hud("PauseOverlay/Resume")); }},
      {"the level menu", [&] { TapScreen(Hud("Group/Menu")); }, [&] { TapScreen(*Ui().CanvasMenu()->Find("Close")); }},
      {"the pause key", [&] { Input::Queue().TapButton(Input::kPause), Step(2); },
       [&] { Input::Queue().TapButton(Input::kPause), Step(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadSandbox(engine()).empty());
    StepFor(1.0);
    grip = ControllerHand::Instance()->gripPoint.get();
    Input::Queue().SetAxis(Input::kStick, {1, 0});  // the arm is on its way to a cube
    Step(10);

    c.open();
    ASSERT_TRUE(engine().IsPaused());
    Step(2);  // a menu made just now lays itself out
    const std::uint64_t paused = app::StateHash(scene());
    const auto state = grip->state();
    const double gameTime = Time::Now();
    PlayHard();
    EXPECT_EQ(app::StateHash(scene()), paused) << "the level moved while paused";
    EXPECT_EQ(grip->state(), state);
    EXPECT_EQ(Time::Now(), gameTime);

    c.close();
    EXPECT_FALSE(engine().IsPaused());
    const Vec3 targetAt = ControllerHand::Instance()->Node().GetComponentInChildren<Target>(true)->Node().Position();
    HoldStick({0, 1}, 0.5);
    EXPECT_NE(ControllerHand::Instance()->Node().GetComponentInChildren<Target>(true)->Node().Position(), targetAt)
        << "the stick steers again";
  }
}

}  // namespace
}  // namespace rg::test
