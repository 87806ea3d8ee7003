#pragma once
#include <array>

namespace rg {

/// Chooses a drawing quality level (0 the cheapest, `top` the best) from how long frames
/// take, so that a machine too slow for the best keeps its frame rate. It steps down one
/// level once most of the last `kWindow` frames ran over the budget, and back up, never above
/// `top`, only after `kCalmFrames` frames in a row took less than half of it: frames that
/// just fit at a lower level do not bring the higher one back, so it does not swing between
/// the two. After each step it watches a whole new window.
class QualitySteps {
 public:
  static constexpr int kWindow = 120;      // frames looked at for a step down
  static constexpr int kLongFrames = 90;   // of them over the budget for a step down
  static constexpr int kCalmFrames = 600;  // in a row under half the budget for a step up

  /// Starts at the best level, `top` (at least 0); a frame is long when it takes more than
  /// `budgetSeconds`.
  QualitySteps(int top, double budgetSeconds);

  /// The level to draw the next frames at.
  int Level() const { return level_; }
  /// Takes the time the last frame took; true when `Level` changed with it. A time that is
  /// not a number or negative counts as a short frame.
  bool AddFrame(double seconds);

 private:
  void Restart();

  int top_, level_;
  double budget_;
  std::array<bool, kWindow> long_{};  // the last frames, a ring
  int next_ = 0, seen_ = 0, longCount_ = 0, calm_ = 0;
};

}  // namespace rg
