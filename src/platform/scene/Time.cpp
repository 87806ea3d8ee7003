#include "platform/scene/Time.h"

#include <algorithm>

namespace rg {

void Time::Reset() { *state_ = State{}; }

void Time::BeginFrame(float dt, bool paused) {
  dt = std::clamp(dt, 0.0f, kMaxDeltaTime);
  // The first frame stands at time 0; each later one adds the time since the one before.
  State& s = *state_;
  if (s.realFrameCount > 0) s.realTime += dt;
  ++s.realFrameCount;
  s.deltaTime = dt;
  if (paused) return;
  if (s.frameCount > 0) s.time += dt;
  ++s.frameCount;
}

}  // namespace rg
