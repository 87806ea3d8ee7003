#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"

namespace rg {

class InputQueue;
struct ReplayEvent;

/// What the bot can do with the player's input, and nothing else: hold or let go of the
/// stick, tap interact, touch the swipe area, and press, drag and release a pointer. Each
/// call goes to the input queue of the coming frame and, when recording, into a replay
/// script entry at the same time, so that the script replays the run frame for frame.
class BotInput {
 public:
  /// Starts a frame whose replay time is `t` (seconds since the bot's first frame).
  void BeginFrame(InputQueue& queue, double t);

  /// Holds the stick at `direction` (each component clamped to -1..1); repeating the held
  /// value does nothing.
  void Stick(Vec2 direction);
  void ReleaseStick();
  void TapInteract();
  void TouchSwipe();
  void Press(Vec2 screen, int id = 0);
  void Drag(Vec2 screen, int id = 0);
  void Release(Vec2 screen, int id = 0);

  /// Lifts every pointer still pressed where it last was (a drag or a press cut short).
  void ReleasePointers();

  /// Takes over from a replay that queued `events`: they open the record, and the stick is
  /// held as they left it, so that the bot's next stick move or release is queued.
  void Adopt(const std::vector<ReplayEvent>& events);

  /// The replay script of everything done so far, as JSON text.
  std::string ReplayText() const;

 private:
  struct Entry {
    double t;
    std::string action;  // "stick", "tap", "touch", "press", "drag", "release"
    Vec2 value;
    bool release = false;  // "stick": null
    int id = 0;
  };
  void Record(Entry entry);

  InputQueue* queue_ = nullptr;
  double t_ = 0;
  bool stickHeld_ = false;
  Vec2 stick_;
  std::vector<Entry> entries_;
  std::map<int, Vec2> pressed_;  // pointer id: where it is
};

}  // namespace rg
