#pragma once
#include <cstdint>

namespace rg {

/// The readings of a frame clock (see `Time`).
struct ClockState {
  float deltaTime = 0;
  double time = 0;
  double realTime = 0;
  std::int64_t frameCount = 0;
  std::int64_t realFrameCount = 0;  // paused frames included
};

/// The frame clock, set by the frame loop. Inside `FixedUpdate` and physics callbacks
/// `DeltaTime()` is the fixed step. The game's time and frame count stand still while the
/// game is paused; the real time goes on, and input (a replay script, the bot) counts in it. Each engine keeps its own
/// readings and makes them the clock's while it is current; without an engine it reads readings of its own.
class Time {
 public:
  using State = ClockState;

  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  static float DeltaTime() { return state_->deltaTime; }
  /// Seconds since the clock was reset; the first frame runs at 0.
  static double Now() { return state_->time; }
  /// Seconds of frames since the clock was reset, paused ones included; the first frame runs at 0.
  static double RealTime() { return state_->realTime; }
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  /// Frames of the game begun since the clock was reset (paused ones do not count); 1
  /// during the first frame.
  static std::int64_t FrameCount() { return state_->frameCount; }

  static void Reset();
  /// Begins a frame of real duration `dt` (clamped to `kMaxDeltaTime`); a paused frame
  /// leaves the game's time and frame count where they were.
  static void BeginFrame(float dt, bool paused = false);
  static void SetDeltaTime(float dt) { state_->deltaTime = dt; }
  /// Makes `state` the clock's readings; null returns to the readings of no engine.
  static void Use(State* state) { state_ = state ? state : &unowned_; }

 private:
  static inline State unowned_;
  static inline State* state_ = &unowned_;
};

}  // namespace rg
