/*
 * Browser events arrive at static callbacks that get the mapper back from their user-data pointer,
 * convert positions to buffer pixels and write presses, moves and releases into the queue. Keys
 * take a separate path, by position code, to the pause button or the keyboard controls. What a
 * callback returns decides whether the browser still acts on the event. SetSizes has to follow
 * each change of the canvas's size, since the conversion uses the last sizes given.
 */
#include "platform/web/WebInputMapper.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace rg {

namespace {

using Direction = KeyboardControls::Direction;
using KeySet = KeyboardControls::KeySet;

struct StickKey {
  const char* code;
  Direction direction;
  KeySet set;
};

// KeyboardEvent.code names key positions, so WASD sits under the same fingers on every layout.
constexpr StickKey kStickKeys[] = {
    {"ArrowLeft", Direction::Left, KeySet::Arrows}, {"ArrowRight", Direction::Right, KeySet::Arrows},
    {"ArrowUp", Direction::Up, KeySet::Arrows},     {"ArrowDown", Direction::Down, KeySet::Arrows},
    {"KeyA", Direction::Left, KeySet::Letters},     {"KeyD", Direction::Right, KeySet::Letters},
    {"KeyW", Direction::Up, KeySet::Letters},       {"KeyS", Direction::Down, KeySet::Letters},
};

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

}  // namespace

// The callbacks keep `this` as a raw pointer, so the mapper must stay at one address for as long
// as they are registered.
WebInputMapper::WebInputMapper(const std::string& selector, InputQueue& queue) : selector_(selector), queue_(queue) {
  const char* canvas = selector_.c_str();
  emscripten_set_mousedown_callback(canvas, this, true, &OnMouse);
  // Moves and the release go to the window, so that a drag that leaves the canvas ends.
  emscripten_set_mousemove_callback(kWindow, this, true, &OnMouse);
  emscripten_set_mouseup_callback(kWindow, this, true, &OnMouse);
  emscripten_set_touchstart_callback(canvas, this, true, &OnTouch);
  emscripten_set_touchmove_callback(canvas, this, true, &OnTouch);
  emscripten_set_touchend_callback(canvas, this, true, &OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, true, &OnTouch);
  emscripten_set_keydown_callback(kWindow, this, true, &OnKey);
  emscripten_set_keyup_callback(kWindow, this, true, &OnKey);
  emscripten_set_blur_callback(kWindow, this, true, &OnBlur);
}

// A null callback removes the listener, so no event can reach a destroyed mapper. The targets must
// match those of the constructor, line for line; a listener added there needs its removal here.
WebInputMapper::~WebInputMapper() {
  const char* canvas = selector_.c_str();
  emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
  emscripten_set_keydown_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_keyup_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_blur_callback(kWindow, nullptr, true, nullptr);
}

void WebInputMapper::SetSizes(Vec2 cssPixels, Vec2 bufferPixels) {
  // Sizes are kept at 1 or more, so that FromCss never divides by zero while the canvas is
  // collapsed.
  css_ = {std::max(cssPixels.x, 1.0f), std::max(cssPixels.y, 1.0f)};
  pixels_ = {std::max(bufferPixels.x, 1.0f), std::max(bufferPixels.y, 1.0f)};
}

Vec2 WebInputMapper::FromCss(double x, double y) const {
  // Positions count from the canvas's top left in CSS pixels.
  const double sx = pixels_.x / css_.x, sy = pixels_.y / css_.y;
  // The y axis is flipped, as the page counts downwards and the engine upwards. With 400x800 CSS
  // pixels on an 800x1600 buffer, (100, 200) becomes (200, 1600 - 400) = (200, 1200).
  return {static_cast<float>(x * sx), static_cast<float>(pixels_.y - y * sy)};
}

int WebInputMapper::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& m = *static_cast<WebInputMapper*>(self);
  const Vec2 at = m.FromCss(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0) return false;
      m.mouseDown_ = true;
      m.queue_.PressPointer(kMousePointer, at);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      // The window reports releases from the whole page, so one counts only if its press began on
      // the canvas.
      if (e->button != 0 || !m.mouseDown_) return false;
      m.mouseDown_ = false;
      m.queue_.ReleasePointer(kMousePointer, at);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      // Moves are queued with or without a button held, and are left to the browser as well.
      m.queue_.MovePointer(kMousePointer, at);
      return false;
    default:
      return false;
  }
}

int WebInputMapper::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& m = *static_cast<WebInputMapper*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event lists the fingers that merely rest on the screen too. Without this check, a second
    // finger's touch would press the first one again.
    if (!t.isChanged) continue;
    const Vec2 at = m.FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      m.queue_.PressPointer(m.fingers_.Down(t.identifier), at);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      // A finger with no recorded press has no id, and its moves are dropped.
      if (int id = m.fingers_.Find(t.identifier); id >= 0) m.queue_.MovePointer(id, at);
    } else if (int id = m.fingers_.Find(t.identifier); id >= 0) {  // end or cancel
      m.queue_.ReleasePointer(id, at);
      // The id is freed only after its release is queued; from here on a new finger may take it.
      m.fingers_.Up(id);
    }
  }
  return true;  // no mouse events made up from the touch, no scrolling or zooming
}

int WebInputMapper::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& m = *static_cast<WebInputMapper*>(self);
  return m.Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
}

int WebInputMapper::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  auto& m = *static_cast<WebInputMapper*>(self);
  // Without focus the page gets no keyup, so a key held at that moment would otherwise stay down.
  m.keys_.ReleaseAll(m.queue_);
  return false;
}

bool WebInputMapper::Key(const char* code, bool down, bool repeat) {
  if (std::strcmp(code, "Escape") == 0) {
    // A held key sends repeated keydowns; taking only the first makes one press one pause. The
    // repeats and the keyup are still consumed.
    if (down && !repeat) queue_.TapButton(Input::kPause);
    return true;
  }
  if (std::strcmp(code, "Space") == 0) {
    keys_.HoldInteract(down, queue_);
    return true;
  }
  for (const StickKey& k : kStickKeys)
    if (std::strcmp(k.code, code) == 0) {
      // The set goes along with the direction, so that KeyA and ArrowLeft, both Left, reach the
      // controls as different keys.
      keys_.Steer(k.direction, k.set, down, queue_);
      return true;
    }
  return false;
}

}  // namespace rg
