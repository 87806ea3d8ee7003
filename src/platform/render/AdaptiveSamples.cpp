#include "platform/render/AdaptiveSamples.h"

#include <algorithm>

namespace rg {

AdaptiveSamples::AdaptiveSamples(int chosen, double budgetSeconds)
    : chosen_(std::max(chosen, 1)), samples_(chosen_), budget_(budgetSeconds) {}

bool AdaptiveSamples::AddFrame(double seconds) {
  const bool isLong = seconds > budget_;  // false for NaN
  calm_ = seconds >= 0 && seconds < budget_ * 0.5 ? calm_ + 1 : 0;
  if (seen_ == kWindow)
    longCount_ -= long_[static_cast<std::size_t>(next_)] ? 1 : 0;
  else
    ++seen_;
  long_[static_cast<std::size_t>(next_)] = isLong;
  longCount_ += isLong ? 1 : 0;
  next_ = (next_ + 1) % kWindow;

  if (seen_ == kWindow && longCount_ >= kLongFrames && samples_ > 1) {
    samples_ = samples_ > 2 ? 2 : 1;
    Restart();
    return true;
  }
  if (calm_ >= kCalmFrames && samples_ < chosen_) {
    samples_ = std::min(samples_ * 2, chosen_);
    Restart();
    return true;
  }
  return false;
}

void AdaptiveSamples::Restart() {
  long_.fill(false);
  next_ = seen_ = longCount_ = calm_ = 0;
}

}  // namespace rg
