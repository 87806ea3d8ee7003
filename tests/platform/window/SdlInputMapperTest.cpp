/*
 * Feeds hand-built SDL events to an SdlInputMapper and checks what comes out in the Input model
 * and in the returned WindowRequests. An event passes through Handle into Input::Queue(), and
 * Input::BeginFrame with the next frame number then makes it visible to the queries. Input is
 * static state shared by the tests, so the fixture resets it before and after each one. Button
 * edges and touch phases belong to a single frame, so the checks stand directly after the event
 * they concern.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/window/SdlInputMapper.h"

namespace rg::test {
namespace {

// Keys are identified by scancode, the physical position on the keyboard, so the keyboard layout
// plays no part in these tests.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

// Feeds events to a mapper and commits each as one frame of the input model.
class SdlInputMapperTest : public ::testing::Test {
 protected:
  SdlInputMapperTest() {
    Input::Reset();
    // The drawable differs from the window size on purpose: with equal sizes, a coordinate left in
    // points would still pass the pointer checks.
    mapper_.SetSizes({540, 960}, {1080, 1920});  // a high-DPI window: two pixels per point
  }
  ~SdlInputMapperTest() override { Input::Reset(); }

  // The requests start out fresh on each call, so the flags returned come from this event alone.
  // Committing a frame per event also keeps a press and its release from falling into the same
  // frame.
  WindowRequests Feed(const SDL_Event& event) {
    WindowRequests requests;
    mapper_.Handle(event, Input::Queue(), requests);
    Input::BeginFrame(++frame_);
    return requests;
  }

  SdlInputMapper mapper_;
  int frame_ = 0;
};

TEST_F(SdlInputMapperTest, ArrowsAndWasdHoldTheStickAtUnitLength) {
  struct Step {
    SDL_Scancode key;
    bool down;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool held;
    Vec2 axis;
  };
  // Two keys at right angles must not push further than one: d is about 0.7071, and d * d + d * d
  // = 1, so the diagonal keeps unit length.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {"right arrow", {{SDL_SCANCODE_RIGHT, true}}, true, {1, 0}},
      {"D", {{SDL_SCANCODE_D, true}}, true, {1, 0}},
      {"W and A", {{SDL_SCANCODE_W, true}, {SDL_SCANCODE_A, true}}, true, {-d, d}},
      {"down arrow and D", {{SDL_SCANCODE_DOWN, true}, {SDL_SCANCODE_D, true}}, true, {d, -d}},
      {"S", {{SDL_SCANCODE_S, true}}, true, {0, -1}},
      {"up arrow", {{SDL_SCANCODE_UP, true}}, true, {0, 1}},
      {"pressed and let go", {{SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_LEFT, false}}, false, {0, 0}},
      {"opposites cancel", {{SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_RIGHT, true}}, false, {0, 0}},
      {"one of two keys of a side let go",
       {{SDL_SCANCODE_RIGHT, true}, {SDL_SCANCODE_D, true}, {SDL_SCANCODE_RIGHT, false}},
       true,
       {1, 0}},
      {"the other side let go of",
       {{SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_UP, true}, {SDL_SCANCODE_LEFT, false}},
       true,
       {0, 1}},
      {"other keys", {{SDL_SCANCODE_Q, true}, {SDL_SCANCODE_E, true}}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases end with keys still down, so each one gets a reset model and a mapper of its
    // own; otherwise the right arrow of the first case would still push the stick in the next. The
    // frame number keeps growing across the cases.
    Input::Reset();
    SdlInputMapper mapper;
    for (const Step& s : c.steps) {
      WindowRequests requests;
      mapper.Handle(KeyEvent(s.key, s.down), Input::Queue(), requests);
      Input::BeginFrame(++frame_);
    }
    // Held follows the resulting direction and not the keys: left and right together give {0, 0}
    // and count as not held, although both are down.
    EXPECT_EQ(Input::AxisHeld(Input::kStick), c.held);
    EXPECT_NEAR(Input::GetAxis(Input::kStick).x, c.axis.x, 1e-6f);
    EXPECT_NEAR(Input::GetAxis(Input::kStick).y, c.axis.y, 1e-6f);
  }
}

TEST_F(SdlInputMapperTest, SpaceIsInteractAndEscapeTapsThePauseKey) {
  Feed(KeyEvent(SDL_SCANCODE_SPACE, true));
  EXPECT_TRUE(Input::GetButtonDown(Input::kInteract));
  Feed(KeyEvent(SDL_SCANCODE_SPACE, true, true));  // key repeat while held
  EXPECT_TRUE(Input::GetButton(Input::kInteract));
  EXPECT_FALSE(Input::GetButtonDown(Input::kInteract));
  Feed(KeyEvent(SDL_SCANCODE_SPACE, false));
  EXPECT_TRUE(Input::GetButtonUp(Input::kInteract));

  // Unlike Space, Escape does not mirror the key's state. Its press gives kPause down in this
  // frame and up in the next, even though the key itself is let go only two events later.
  Feed(KeyEvent(SDL_SCANCODE_ESCAPE, true));
  EXPECT_TRUE(Input::GetButtonDown(Input::kPause));
  Feed(KeyEvent(SDL_SCANCODE_ESCAPE, true, true));  // the tap's release; the repeat taps nothing
  EXPECT_TRUE(Input::GetButtonUp(Input::kPause));
  Feed(KeyEvent(SDL_SCANCODE_ESCAPE, false));
  EXPECT_FALSE(Input::GetButton(Input::kPause) || Input::GetButtonDown(Input::kPause));
  EXPECT_FALSE(Input::GetButton(Input::kInteract));
}

TEST_F(SdlInputMapperTest, WindowEventsBecomeRequests) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Feed(quit).quit);
  EXPECT_TRUE(Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE)).quit);
  EXPECT_TRUE(Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
  // A window event with no meaning for the mapper must leave both flags unset.
  WindowRequests none = Feed(WindowEvent(SDL_WINDOWEVENT_MOVED));
  EXPECT_FALSE(none.quit || none.resized);
}

TEST_F(SdlInputMapperTest, LosingFocusLetsGoOfHeldKeys) {
  Feed(KeyEvent(SDL_SCANCODE_W, true));
  Feed(KeyEvent(SDL_SCANCODE_SPACE, true));
  Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Neither key had a key-up of its own, so the focus event alone has to center the stick and
  // release the button. Without that, the hand would keep moving while the window is in the
  // background.
  EXPECT_FALSE(Input::AxisHeld(Input::kStick));
  EXPECT_TRUE(Input::GetButtonUp(Input::kInteract));
  // The key-up that arrives after focus comes back changes nothing.
  Feed(KeyEvent(SDL_SCANCODE_SPACE, false));
  EXPECT_FALSE(Input::GetButtonUp(Input::kInteract));
}

TEST_F(SdlInputMapperTest, TheMouseIsPointerZeroInDrawablePixelsFromTheBottomLeft) {
  // A point covers two pixels and maps to the middle of them: x = 100 * 2 + 1 = 201. SDL counts y
  // from the top and Input from the bottom, so 200 becomes 401 from the top and 1920 - 401 = 1519.
  // With no button down, the motion moves the pointer but makes no touch.
  Feed(MouseMotion(100, 200));
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FLOAT_EQ(Input::PointerPosition().x, 201);
  EXPECT_FLOAT_EQ(Input::PointerPosition().y, 1920 - 401);

  Feed(MouseButton(true, 10, 20));
  ASSERT_EQ(Input::TouchCount(), 1);
  const Touch& t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, SdlInputMapper::kMousePointer);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 21);
  EXPECT_FLOAT_EQ(t.position.y, 1879);

  // Ten points to the right are 20 drawable pixels, so the delta is scaled like the position.
  Feed(MouseMotion(20, 20));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).delta.x, 20);
  Feed(MouseButton(true, 20, 20, SDL_BUTTON_RIGHT));  // other buttons are not pointers
  // The left button is the one that ends the touch. An ended touch is still listed in the frame of
  // its release and is gone in the following one.
  Feed(MouseButton(false, 20, 20));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Feed(MouseMotion(30, 30));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputMapperTest, FingersArePointersOfTheirOwnAndTheirMouseEchoesAreIgnored) {
  // SDL gives finger positions as fractions of the window with y from the top, so this one lands
  // at 0.25 * 1080 = 270 and (1 - 0.75) * 1920 = 480. The mouse echo below is at the same spot in
  // points, 135 of 540 and 720 of 960, and would make a third touch if it were not dropped.
  Feed(FingerEvent(SDL_FINGERDOWN, 501, 0.25f, 0.75f));
  Feed(MouseButton(true, 135, 720, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
  Feed(FingerEvent(SDL_FINGERDOWN, 502, 0.75f, 0.5f));
  ASSERT_EQ(Input::TouchCount(), 2);
  // SDL's own ids, 501 and 502, do not reach the model: fingers are numbered from 1 in the order
  // they go down, which leaves 0 to the mouse.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 270);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 480);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_FLOAT_EQ(Input::TouchWithGreatestX()->position.x, 810);

  Feed(FingerEvent(SDL_FINGERMOTION, 502, 0.8f, 0.5f));
  EXPECT_EQ(Input::FindTouch(2)->phase, TouchPhase::Moved);
  Feed(FingerEvent(SDL_FINGERUP, 501, 0.25f, 0.75f));
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
  // A new finger takes the lowest free id again.
  Feed(FingerEvent(SDL_FINGERDOWN, 503, 0.1f, 0.1f));
  ASSERT_NE(Input::FindTouch(1), nullptr);
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began);
  // Motion and release of a finger that never went down are dropped.
  Feed(FingerEvent(SDL_FINGERMOTION, 999, 0.5f, 0.5f));
  Feed(FingerEvent(SDL_FINGERUP, 999, 0.5f, 0.5f));
  // The two left are finger 502 under id 2 and finger 503 under the reused id 1.
  EXPECT_EQ(Input::TouchCount(), 2);
}

}  // namespace
}  // namespace rg::test
