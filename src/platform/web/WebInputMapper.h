#pragma once
#include <string>

#include "platform/input/FingerPointers.h"
#include "platform/input/Input.h"
#include "platform/input/KeyboardControls.h"
#include "platform/math/Vec2.h"

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;

namespace rg {

/// Turns the page's HTML5 events into the engine's input model, as SdlInputMapper does on
/// the desktop. The mouse's left button and every finger are pointers of one model, in
/// drawing-buffer pixels with the origin at the bottom left: the mouse is pointer 0, fingers
/// take the lowest free id from 1 while they are down. Touch events are consumed, so the
/// browser synthesises no mouse events from them: one tap is one press. Arrow keys and WASD
/// (by key position) hold the stick axis, diagonals at unit length; Space holds the interact
/// button; Escape taps the pause key. Losing the page's focus lets go of the keys.
class WebInputMapper {
 public:
  /// Listens on the canvas matching `selector` (pointers) and on the window (keys, drags
  /// that leave the canvas, focus), writing into `queue`.
  WebInputMapper(const std::string& selector, InputQueue& queue);
  ~WebInputMapper();
  WebInputMapper(const WebInputMapper&) = delete;
  WebInputMapper& operator=(const WebInputMapper&) = delete;

  /// The canvas's size on the page (CSS pixels) and of its drawing buffer (pixels).
  void SetSizes(Vec2 cssPixels, Vec2 bufferPixels);

  /// The pointer id that the mouse uses.
  static constexpr int kMousePointer = 0;

 private:
  // HTML5 callbacks: nonzero (EM_BOOL) consumes the event, so the browser does not act on it.
  static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static int OnBlur(int type, const EmscriptenFocusEvent* event, void* self);

  Vec2 FromCss(double x, double y) const;
  /// False when the key is not one of the game's (the browser keeps its default action).
  bool Key(const char* code, bool down, bool repeat);

  std::string selector_;
  InputQueue& queue_;
  Vec2 css_{540, 960};
  Vec2 pixels_{540, 960};
  bool mouseDown_ = false;
  FingerPointers<long> fingers_{kMousePointer + 1};
  KeyboardControls keys_;
};

}  // namespace rg
