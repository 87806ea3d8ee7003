#pragma once
#include <chrono>
#include <optional>

namespace rg {

/// Holds a frame loop to at most a given rate: after each frame it says how long to wait
/// before the next one starts, so that frames start on a steady schedule. A frame that ran
/// late is not made up with a burst of short ones: once a whole frame behind, the schedule
/// starts again from now.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  /// The rate used when the display reports none.
  static constexpr double kDefaultFramesPerSecond = 60.0;

  /// Paces to `framesPerSecond`; zero, a negative rate or one that is not a number means
  /// `kDefaultFramesPerSecond`.
  explicit FramePacer(double framesPerSecond);

  double FramesPerSecond() const { return framesPerSecond_; }
  /// The time to wait, from `now` (the end of a frame), before the next frame begins.
  Clock::duration WaitAfterFrame(Clock::time_point now);

 private:
  double framesPerSecond_;
  Clock::duration interval_;
  std::optional<Clock::time_point> next_;  // when the next frame is due to start
};

}  // namespace rg
