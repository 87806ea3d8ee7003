#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/runtime/FramePacer.h"

namespace rg::test {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::duration;
using std::chrono::milliseconds;

// Runs a loop on a pretend clock: each frame works for `work(i)`, then waits as told.
// Returns the start time of every frame, in seconds from the first.
std::vector<double> RunFrames(FramePacer& pacer, int frames, auto work) {
  Clock::time_point now{};
  const Clock::time_point first = now;
  std::vector<double> starts;
  for (int i = 0; i < frames; ++i) {
    starts.push_back(duration<double>(now - first).count());
    now += work(i);
    now += pacer.WaitAfterFrame(now);
  }
  return starts;
}

TEST(FramePacerTest, FastFramesAreHeldToTheDisplayRateOrSixtyWhenItIsUnknown) {
  struct Case {
    double reported;  // by the display; 0 when it does not know
    double expected;
  };
  const Case cases[] = {{60, 60},
                        {144, 144},
                        {30, 30},
                        {0, 60},
                        {-5, 60},
                        {std::numeric_limits<double>::quiet_NaN(), 60},
                        {std::numeric_limits<double>::infinity(), 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    FramePacer pacer(c.reported);
    EXPECT_EQ(pacer.FramesPerSecond(), c.expected);
    // A frame of 2 ms would otherwise run at 500 frames a second. The schedule begins at
    // the end of the first frame.
    const int frames = static_cast<int>(c.expected) * 2 + 2;
    const std::vector<double> starts = RunFrames(pacer, frames, [](int) { return milliseconds(2); });
    EXPECT_NEAR(starts.back() - starts[1], 2.0, 1e-3) << "two seconds of frames";
  }
}

TEST(FramePacerTest, SlowFramesAreNotHeldBackAndAHitchIsNotMadeUpWithABurst) {
  FramePacer pacer(60);
  // Frames slower than the rate never wait.
  FramePacer slow(60);
  Clock::time_point now = Clock::time_point{} + milliseconds(25);
  now += slow.WaitAfterFrame(now);  // the first frame sets the schedule
  for (int i = 0; i < 10; ++i) {
    now += milliseconds(25);
    EXPECT_EQ(slow.WaitAfterFrame(now), Clock::duration::zero());
  }
  // A 200 ms hitch in frame 10 of fast frames: afterwards the frames keep a steady 1/60 s.
  const std::vector<double> starts =
      RunFrames(pacer, 20, [](int i) { return i == 10 ? milliseconds(200) : milliseconds(2); });
  for (int i = 12; i < 20; ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 60, 1e-4) << "frame " << i;
  // A frame a little late is made up by the next wait, so the average rate holds.
  FramePacer steady(60);
  const std::vector<double> jittery =
      RunFrames(steady, 122, [](int i) { return i % 10 == 5 ? milliseconds(20) : milliseconds(2); });
  EXPECT_NEAR(jittery.back() - jittery[1], 2.0, 1e-3);
}

}  // namespace
}  // namespace rg::test
