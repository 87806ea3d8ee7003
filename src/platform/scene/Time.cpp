#include "platform/scene/Time.h"

#include <algorithm>

namespace rg {

void Time::Reset() {
  deltaTime_ = 0;
  time_ = 0;
  frameCount_ = 0;
}

void Time::BeginFrame(float dt) {
  dt = std::clamp(dt, 0.0f, kMaxDeltaTime);
  // The first frame stands at time 0; each later one adds the time since the one before.
  if (frameCount_ > 0) time_ += dt;
  deltaTime_ = dt;
  ++frameCount_;
}

}  // namespace rg
