#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace rg {

/// One timed entry of a replay script.
struct ReplayEvent {
  enum class Kind { Stick, StickRelease, Tap, Press, Drag, Release };
  double t = 0;  // seconds after the first frame of the replay
  Kind kind = Kind::Tap;
  Vec2 value;          // stick direction or screen point
  int pointerId = 0;   // press, drag, release
  std::string button;  // tap: the virtual button pressed and released
};

/// A list of timed input events read from JSON, e.g.
/// `[{"t": 0.5, "stick": [0, 1]}, {"t": 2, "tap": "interact"}, {"t": 3, "press": [540, 300]}]`.
class ReplayScript {
 public:
  /// The most entries a script may hold, the limit of every list in the program's files.
  static constexpr std::size_t kMaxEntries = 65536;

  /// Reads a script; every problem found goes to `errors` as "<file>: entry <i>, \"<field>\":
  /// <what>". The script is empty when there were errors.
  static ReplayScript Parse(std::string_view text, const std::string& fileLabel, std::vector<std::string>& errors);
  static ReplayScript Load(const std::string& path, std::vector<std::string>& errors);

  const std::vector<ReplayEvent>& Events() const { return events_; }

 private:
  std::vector<ReplayEvent> events_;
};

/// Plays a script into the input: each event is queued on the first frame whose time, counted
/// from the first frame polled, reaches the event's `t`.
class ReplayPlayer : public IInputSource {
 public:
  explicit ReplayPlayer(ReplayScript script);

  void Poll(InputQueue& queue, double time) override;
  /// Every event has been queued.
  bool Finished() const { return next_ >= script_.Events().size(); }
  const std::vector<ReplayEvent>& Events() const { return script_.Events(); }

 private:
  ReplayScript script_;
  std::size_t next_ = 0;
  double start_ = 0;
  bool started_ = false;
};

}  // namespace rg
