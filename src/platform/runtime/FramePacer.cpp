#include "platform/runtime/FramePacer.h"

#include <cmath>

namespace rg {

FramePacer::FramePacer(double framesPerSecond)
    : framesPerSecond_(std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond
                                                                             : kDefaultFramesPerSecond),
      interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond_))) {}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
  next_ = next_ ? *next_ + interval_ : now + interval_;
  if (*next_ >= now) return *next_ - now;
  // Slightly late frames are made up by the next waits; a whole frame behind starts over.
  if (now - *next_ > interval_) next_ = now;
  return Clock::duration::zero();
}

}  // namespace rg
