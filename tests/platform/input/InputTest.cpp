/*
 * Queues pointer, button and axis changes by hand, advances the scene with Step, and reads the
 * outcome through the static Input calls. The order is queue, Step, read: a queued change shows
 * only once a frame has taken it. Changes to one finger or button that cannot share a frame wait
 * in the queue, so a quick tap still shows its press and its release. The last test feeds the
 * queue from a polled source instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/input/Input.h"

namespace rg::test {
namespace {

class InputTest : public SceneFixture {
 protected:
  InputQueue& q() { return Input::Queue(); }
};

TEST_F(InputTest, TouchPhasesFollowPressMoveHoldRelease) {
  q().PressPointer(3, {10, 20});
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  // The delta is counted from the press at (10, 20): 5 + 3 across and 0 + 4 down the two moves,
  // which gives (8, 4).
  q().MovePointer(3, {15, 20});
  q().MovePointer(3, {18, 24});  // moves within a frame add up
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).delta, Vec2(8, 4));
  EXPECT_EQ(Input::GetTouch(0).pressPosition, Vec2(10, 20));

  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).delta, Vec2(0, 0));

  // The release carries its own position, so the last delta is (20, 24) minus (18, 24). The ended
  // touch stays listed for this one frame and is gone after the next Step.
  q().ReleasePointer(3, {20, 24});
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).delta, Vec2(2, 0));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  // The pointer position outlives the touch.
  EXPECT_EQ(Input::PointerPosition(), Vec2(20, 24));
}

TEST_F(InputTest, PressAndReleaseInOneFrameSpreadOverTwoFrames) {
  q().PressPointer(0, {5, 5});
  // If press and release were both applied in the first frame, code that polls once per frame
  // would miss the touch.
  q().ReleasePointer(0, {6, 5});
  q().TapButton(Input::kInteract);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetButtonDown(Input::kInteract));
  EXPECT_TRUE(Input::GetButton(Input::kInteract));
  EXPECT_FALSE(Input::GetButtonUp(Input::kInteract));

  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(Input::GetButtonDown(Input::kInteract));
  // In the frame of the release the button already reads as not held.
  EXPECT_FALSE(Input::GetButton(Input::kInteract));
  EXPECT_TRUE(Input::GetButtonUp(Input::kInteract));

  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetButtonUp(Input::kInteract));
}

TEST_F(InputTest, AWaitingBacklogKeepsItsOrderAcrossPointersAndButtonsAndDrainsWhole) {
  // Two fingers with a press, a move and a release each, queued in one frame, and a tap
  // queued on every frame: each channel takes one change per frame, in the order queued.
  q().PressPointer(1, {10, 0});
  // The two pointers are separate channels, so both presses land in frame 0, and the pointer
  // position follows the one queued last.
  q().PressPointer(2, {20, 0});
  q().ReleasePointer(1, {11, 0});
  q().MovePointer(2, {22, 0});
  q().ReleasePointer(2, {23, 0});
  constexpr int kTaps = 50;
  std::string presses;
  // Fifty taps make 100 changes, which at one per frame take frames 0 to 99. The other 50 frames
  // are there to catch a stray extra change.
  for (int frame = 0; frame < 3 * kTaps; ++frame) {
    if (frame < kTaps) q().TapButton(Input::kInteract);
    Step();
    if (Input::GetButtonDown(Input::kInteract)) presses += 'v';
    if (Input::GetButtonUp(Input::kInteract)) presses += '^';
    if (frame == 0) {
      ASSERT_EQ(Input::TouchCount(), 2);
      EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
      EXPECT_EQ(Input::PointerPosition(), Vec2(20, 0));
    } else if (frame == 1) {
      ASSERT_EQ(Input::TouchCount(), 2);
      EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
      EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
      // Counted from the press at 20, the move to 22 and the release at 23 add up to 3 in a single
      // frame.
      EXPECT_EQ(Input::GetTouch(1).delta, Vec2(3, 0)) << "the move waited with the release";
      EXPECT_EQ(Input::PointerPosition(), Vec2(23, 0));
    }
  }
  std::string expected;
  for (int i = 0; i < kTaps; ++i) expected += "v^";
  EXPECT_EQ(presses, expected) << "every tap arrives, one change per frame";
  EXPECT_FALSE(Input::GetButton(Input::kInteract));
}

TEST_F(InputTest, AxisHoldsItsValueUntilReleased) {
  EXPECT_FALSE(Input::AxisHeld(Input::kStick));
  q().SetAxis(Input::kStick, {0.5f, -1});
  // An axis is a level, not an event: one SetAxis has to last through all three frames.
  Step(3);
  EXPECT_TRUE(Input::AxisHeld(Input::kStick));
  EXPECT_EQ(Input::GetAxis(Input::kStick), Vec2(0.5f, -1));
  q().ReleaseAxis(Input::kStick);
  Step();
  EXPECT_FALSE(Input::AxisHeld(Input::kStick));
  EXPECT_EQ(Input::GetAxis(Input::kStick), Vec2(0, 0));
}

TEST_F(InputTest, RightmostPointIsTheTouchOfGreatestXElseTheHoverPosition) {
  q().MovePointer(0, {70, 70});  // hover only
  Step();
  EXPECT_EQ(Input::TouchWithGreatestX(), nullptr);
  EXPECT_EQ(Input::RightmostPoint(), Vec2(70, 70));

  struct Case {
    std::vector<Vec2> touches;
    int expectedId;
  };
  const Case cases[] = {
      {{{100, 5}}, 0}, {{{100, 5}, {300, 9}, {200, 1}}, 1}, {{{300, 5}, {300, 9}}, 0},  // the first of equals
  };
  // Fingers are numbered by their place in the row, so the expected id also indexes the expected
  // point.
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < c.touches.size(); ++i) q().PressPointer(static_cast<int>(i), c.touches[i]);
    Step();
    const Touch* t = Input::TouchWithGreatestX();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fingerId, c.expectedId);
    EXPECT_EQ(Input::RightmostPoint(), c.touches[static_cast<std::size_t>(c.expectedId)]);
    for (std::size_t i = 0; i < c.touches.size(); ++i) q().ReleasePointer(static_cast<int>(i), c.touches[i]);
    // The first step shows the touches as ended and the second clears them, so the next row starts
    // with none.
    Step(2);
  }
}

TEST_F(InputTest, SourcesArePolledWithTheFrameTimeBeforeTheFrameCommits) {
  struct Source : IInputSource {
    std::vector<double> times;
    void Poll(InputQueue& queue, double time) override {
      times.push_back(time);
      // The size is set during the second poll, and the value is read back after the third frame.
      if (times.size() == 2) queue.SetScreenSize({800, 600});
    }
  };
  auto source = std::make_shared<Source>();
  Input::AddSource(source);
  Step(3, 0.25f);
  // The first poll gets time 0, so a frame's own length is not yet counted when its sources are
  // polled.
  EXPECT_THAT(source->times, ::testing::ElementsAre(0.0, 0.25, 0.5));
  EXPECT_EQ(Input::ScreenSize(), Vec2(800, 600));
  Input::RemoveSource(source.get());
  Step();
  // The test holds its own shared pointer, so the record can still be read after removal; a fourth
  // entry would mean the source was still polled.
  EXPECT_EQ(source->times.size(), 3u);
}

}  // namespace
}  // namespace rg::test
