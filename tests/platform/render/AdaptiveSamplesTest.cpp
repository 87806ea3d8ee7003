#include <gtest/gtest.h>

#include <limits>

#include "platform/render/AdaptiveSamples.h"

namespace rg {
namespace {

constexpr double kBudget = 1.0 / 60;

/// Feeds `frames` frames of `seconds` each; the sample counts right after each change.
std::vector<int> Feed(AdaptiveSamples& a, int frames, double seconds) {
  std::vector<int> changes;
  for (int i = 0; i < frames; ++i)
    if (a.AddFrame(seconds)) changes.push_back(a.Samples());
  return changes;
}

TEST(AdaptiveSamplesTest, SlowFramesStepTheCountDownAWindowAtATimeAndNeverBelowOne) {
  AdaptiveSamples a(4, kBudget);
  EXPECT_EQ(a.Samples(), 4);
  EXPECT_TRUE(Feed(a, AdaptiveSamples::kWindow - 1, kBudget * 1.3).empty());
  EXPECT_TRUE(a.AddFrame(kBudget * 1.3));  // the window is full of long frames
  EXPECT_EQ(a.Samples(), 2);
  // A whole new window before the next step, then no lower than one sample.
  EXPECT_TRUE(Feed(a, AdaptiveSamples::kWindow - 1, kBudget * 1.3).empty());
  EXPECT_EQ(Feed(a, 10 * AdaptiveSamples::kWindow, kBudget * 1.3), std::vector<int>{1});
}

TEST(AdaptiveSamplesTest, OccasionalLongFramesKeepTheChosenCount) {
  struct Case {
    int longEvery;  // every n-th frame runs long
    double seconds;
  };
  // A third or a quarter of the frames over the budget, and frames just inside it.
  const Case cases[] = {{3, kBudget * 2}, {4, kBudget * 3}, {1, kBudget * 0.99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longEvery);
    AdaptiveSamples a(4, kBudget);
    for (int i = 0; i < 20 * AdaptiveSamples::kWindow; ++i)
      EXPECT_FALSE(a.AddFrame(i % c.longEvery == 0 ? c.seconds : kBudget * 0.7));
    EXPECT_EQ(a.Samples(), 4);
  }
}

TEST(AdaptiveSamplesTest, OnlyLongCalmComesBackUpAndNeverAboveTheChosenCount) {
  struct Case {
    int chosen;
    std::vector<int> down, up;  // counts after each change
  };
  const Case cases[] = {{4, {2, 1}, {2, 4}}, {2, {1}, {2}}, {1, {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    AdaptiveSamples a(c.chosen, kBudget);
    EXPECT_EQ(Feed(a, 10 * AdaptiveSamples::kWindow, kBudget * 2), c.down);
    // Frames that fit the budget at the lower count, but not by much: it stays there.
    EXPECT_TRUE(Feed(a, 10 * AdaptiveSamples::kCalmFrames, kBudget * 0.6).empty());
    // A calm spell broken by one frame over half the budget starts counting again.
    Feed(a, AdaptiveSamples::kCalmFrames - 1, kBudget * 0.3);
    EXPECT_FALSE(a.AddFrame(kBudget * 0.6));
    EXPECT_TRUE(Feed(a, AdaptiveSamples::kCalmFrames - 1, kBudget * 0.3).empty());
    // Long calm: back up a step per calm spell, up to the chosen count and no further.
    EXPECT_EQ(Feed(a, 10 * AdaptiveSamples::kCalmFrames, kBudget * 0.3), c.up);
    EXPECT_EQ(a.Samples(), c.chosen);
  }
}

TEST(AdaptiveSamplesTest, TimesThatAreNoNumberOrNegativeCountAsShortNotCalm) {
  AdaptiveSamples a(4, kBudget);
  EXPECT_TRUE(Feed(a, 10 * AdaptiveSamples::kWindow, std::numeric_limits<double>::quiet_NaN()).empty());
  EXPECT_TRUE(Feed(a, 10 * AdaptiveSamples::kWindow, -1.0).empty());
  EXPECT_EQ(a.Samples(), 4);
  AdaptiveSamples zero(0, kBudget);  // a count below one means one
  EXPECT_EQ(zero.Samples(), 1);
}

}  // namespace
}  // namespace rg
