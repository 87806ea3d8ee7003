#include "platform/scene/Time.h"

#include <algorithm>

namespace rg {

void Time::Reset() { *state_ = State{}; }

void Time::BeginFrame(float dt, bool paused) {
  dt = std::clamp(dt, 0.0f, kMaxDeltaTime);
  // The first frame stands at time 0; each later one adds the time since the one before.
  State& s = *state_;
  if (s.frameCount > 0) {
    s.realTime += dt;
    if (!paused) s.time += dt;
  }
  s.deltaTime = dt;
  ++s.frameCount;
}

}  // namespace rg
