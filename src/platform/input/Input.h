#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec2.h"

namespace rg {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One pointer that is down (a finger, or the mouse while its button is held), in screen
/// pixels with the origin at the bottom left.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 delta;          // movement since the previous frame
  Vec2 pressPosition;  // where the press began
  TouchPhase phase = TouchPhase::Began;
};

/// Raw input waiting for the next frame. Backends (window, replay script, autoplay bot,
/// tests) write here; `Input::BeginFrame` turns it into the frame's state.
///
/// Each pointer and each button changes phase at most once per frame: a press and a release
/// queued together give a press in one frame and the release in the next, so that every
/// reader sees both. Moves of a held pointer within a frame add up to one move.
class InputQueue {
 public:
  /// A pointer goes down (mouse button or finger).
  void PressPointer(int id, Vec2 position);
  /// A pointer moves; a pointer that is not down only moves the hover position.
  void MovePointer(int id, Vec2 position);
  void ReleasePointer(int id, Vec2 position);
  void SetButton(std::string_view name, bool down);
  /// Press and release of a virtual button (down one frame, up the next).
  void TapButton(std::string_view name);
  /// Holds a virtual 2D axis at `value` until it changes or is released.
  void SetAxis(std::string_view name, Vec2 value);
  void ReleaseAxis(std::string_view name);
  void SetScreenSize(Vec2 size);

  enum class Kind { Press, Move, Release, ButtonDown, ButtonUp, AxisSet, AxisRelease, Screen };
  struct Event {
    Kind kind;
    int id = 0;
    Vec2 value;
    std::string name;
  };
  /// Takes the queued events in the order they were queued.
  std::vector<Event> Take();
  bool Empty() const { return events_.empty(); }

 private:
  std::vector<Event> events_;
};

/// A backend polled at the start of every frame, before the frame's input is committed.
class IInputSource {
 public:
  virtual ~IInputSource() = default;
  /// Writes the input due by `time` (seconds of the engine clock) into `queue`.
  virtual void Poll(InputQueue& queue, double time) = 0;
};

/// The input of the current frame: touches, hover position, screen size, virtual buttons
/// and axes. One pointer model serves mouse and touch.
class Input {
 public:
  /// The virtual button that the interact taps press.
  static constexpr std::string_view kInteract = "Interact";
  /// The virtual button of the pause key: pauses the game, or resumes it when paused.
  static constexpr std::string_view kPause = "Pause";
  /// The virtual button that stands for a touch on the full-screen swipe area.
  static constexpr std::string_view kSwipe = "Swipe";
  /// The virtual axis of the movement stick, each component in -1..1.
  static constexpr std::string_view kStick = "Stick";

  /// Pointers that are down this frame (and those released this frame, phase `Ended`), in
  /// the order they were pressed.
  static const std::vector<Touch>& Touches();
  static int TouchCount();
  static const Touch& GetTouch(int index);
  /// The touch of a pointer id, or null.
  static const Touch* FindTouch(int fingerId);
  /// The touch with the greatest screen x (the first of equals), or null when none.
  static const Touch* TouchWithGreatestX();
  /// Last position of any pointer, hovering or not (the mouse position).
  static Vec2 PointerPosition();
  /// The point that steers a dragged 3D stick: the hover position with no touches, else
  /// the touch with the greatest screen x.
  static Vec2 RightmostPoint();
  /// Screen size in pixels (1080 x 1920 until a backend says otherwise).
  static Vec2 ScreenSize();

  /// The virtual button is held.
  static bool GetButton(std::string_view name);
  /// It went down this frame.
  static bool GetButtonDown(std::string_view name);
  /// It went up this frame.
  static bool GetButtonUp(std::string_view name);
  /// The value of a virtual axis; zero while released.
  static Vec2 GetAxis(std::string_view name);
  static bool AxisHeld(std::string_view name);

  /// Where programmatic input goes (tests, autoplay bot); applied at the next frame.
  static InputQueue& Queue();
  static void AddSource(std::shared_ptr<IInputSource> source);
  static void RemoveSource(const IInputSource* source);

  /// Forgets all state, queued input and sources.
  static void Reset();
  /// Touches, buttons, axes, the queue and the sources: each engine keeps its own and makes
  /// it the one read and fed while it is current.
  struct State;
  static std::shared_ptr<State> NewState();
  /// Makes `state` the one read and fed; null returns to the state of no engine.
  static void Use(State* state);
  /// Polls the sources and commits the queued input as the state of a new frame.
  static void BeginFrame(double time);
};

}  // namespace rg
