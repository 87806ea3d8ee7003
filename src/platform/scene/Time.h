#pragma once
#include <cstdint>

namespace rg {

/// The frame clock, set by the frame loop. Inside `FixedUpdate` and physics callbacks
/// `DeltaTime()` is the fixed step.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  static float DeltaTime() { return deltaTime_; }
  /// Seconds since the clock was reset; the first frame runs at 0.
  static double Now() { return time_; }
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  /// Frames begun since the clock was reset; 1 during the first frame.
  static std::int64_t FrameCount() { return frameCount_; }

  static void Reset();
  /// Begins a frame of real duration `dt` (clamped to `kMaxDeltaTime`).
  static void BeginFrame(float dt);
  static void SetDeltaTime(float dt) { deltaTime_ = dt; }

 private:
  static inline float deltaTime_ = 0;
  static inline double time_ = 0;
  static inline std::int64_t frameCount_ = 0;
};

}  // namespace rg
