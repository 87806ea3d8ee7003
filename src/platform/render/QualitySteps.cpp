/*
 * Keeps a ring of long-frame flags with a running count, so a frame's cost doesn't grow with the
 * window, and moves the level one step when that count or the calm streak reaches its threshold.
 */
#include "platform/render/QualitySteps.h"

#include <algorithm>

namespace rg {

QualitySteps::QualitySteps(int top, double budgetSeconds)
    : top_(std::max(top, 0)), level_(top_), budget_(budgetSeconds) {}

bool QualitySteps::AddFrame(double seconds) {
  const bool isLong = seconds > budget_;  // false for NaN
  calm_ = seconds >= 0 && seconds < budget_ * 0.5 ? calm_ + 1 : 0;
  // In a full ring, `next_` is the oldest frame, whose flag must leave the count before being
  // overwritten.
  if (seen_ == kWindow)
    longCount_ -= long_[static_cast<std::size_t>(next_)] ? 1 : 0;
  else
    ++seen_;
  long_[static_cast<std::size_t>(next_)] = isLong;
  longCount_ += isLong ? 1 : 0;
  next_ = (next_ + 1) % kWindow;

  if (seen_ == kWindow && longCount_ >= kLongFrames && level_ > 0) {
    --level_;
    Restart();
    return true;
  }
  if (calm_ >= kCalmFrames && level_ < top_) {
    ++level_;
    Restart();
    return true;
  }
  return false;
}

void QualitySteps::Restart() {
  long_.fill(false);
  next_ = seen_ = longCount_ = calm_ = 0;
}

}  // namespace rg
