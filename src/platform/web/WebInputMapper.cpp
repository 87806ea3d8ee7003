#include "platform/web/WebInputMapper.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace rg {

namespace {

enum Direction { kLeft, kRight, kUp, kDown };
constexpr std::uint8_t kArrow = 1, kLetter = 2;

struct StickKey {
  const char* code;
  Direction direction;
  std::uint8_t bit;
};

// KeyboardEvent.code names key positions, so WASD sits under the same fingers on every layout.
constexpr StickKey kStickKeys[] = {
    {"ArrowLeft", kLeft, kArrow}, {"ArrowRight", kRight, kArrow}, {"ArrowUp", kUp, kArrow},
    {"ArrowDown", kDown, kArrow}, {"KeyA", kLeft, kLetter},       {"KeyD", kRight, kLetter},
    {"KeyW", kUp, kLetter},       {"KeyS", kDown, kLetter},
};

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

}  // namespace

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
  css_ = {std::max(cssPixels.x, 1.0f), std::max(cssPixels.y, 1.0f)};
  pixels_ = {std::max(bufferPixels.x, 1.0f), std::max(bufferPixels.y, 1.0f)};
}

bool WebInputMapper::TakeMenuRequest() { return std::exchange(menuRequested_, false); }

Vec2 WebInputMapper::FromCss(double x, double y) const {
  // Positions count from the canvas's top left in CSS pixels.
  const double sx = pixels_.x / css_.x, sy = pixels_.y / css_.y;
  return {static_cast<float>(x * sx), static_cast<float>(pixels_.y - y * sy)};
}

int WebInputMapper::FingerId(long browser) const {
  for (const Finger& f : fingers_)
    if (f.browser == browser) return f.id;
  return -1;
}

int WebInputMapper::FingerDown(long browser) {
  if (int known = FingerId(browser); known >= 0) return known;
  int id = kMousePointer + 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({browser, id});
  return id;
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
      if (e->button != 0 || !m.mouseDown_) return false;
      m.mouseDown_ = false;
      m.queue_.ReleasePointer(kMousePointer, at);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: m.queue_.MovePointer(kMousePointer, at); return false;
    default: return false;
  }
}

int WebInputMapper::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& m = *static_cast<WebInputMapper*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 at = m.FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      m.queue_.PressPointer(m.FingerDown(t.identifier), at);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      if (int id = m.FingerId(t.identifier); id >= 0) m.queue_.MovePointer(id, at);
    } else if (int id = m.FingerId(t.identifier); id >= 0) {  // end or cancel
      m.queue_.ReleasePointer(id, at);
      std::erase_if(m.fingers_, [id](const Finger& f) { return f.id == id; });
    }
  }
  return true;  // no mouse events made up from the touch, no scrolling or zooming
}

int WebInputMapper::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& m = *static_cast<WebInputMapper*>(self);
  return m.Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
}

int WebInputMapper::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebInputMapper*>(self)->ReleaseKeys();
  return false;
}

bool WebInputMapper::Key(const char* code, bool down, bool repeat) {
  if (std::strcmp(code, "Escape") == 0) {
    if (down && !repeat) menuRequested_ = true;
    return true;
  }
  if (std::strcmp(code, "Space") == 0) {
    if (down != interactHeld_) queue_.SetButton(Input::kInteract, down);
    interactHeld_ = down;
    return true;
  }
  for (const StickKey& k : kStickKeys) {
    if (std::strcmp(k.code, code) != 0) continue;
    if (down)
      held_[k.direction] |= k.bit;
    else
      held_[k.direction] &= static_cast<std::uint8_t>(~k.bit);
    UpdateStick();
    return true;
  }
  return false;
}

void WebInputMapper::UpdateStick() {
  const auto on = [this](Direction d) { return held_[d] != 0 ? 1.0f : 0.0f; };
  Vec2 v{on(kRight) - on(kLeft), on(kUp) - on(kDown)};
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0) {  // nothing held, or opposite keys cancel out
    if (stickHeld_) queue_.ReleaseAxis(Input::kStick);
    stickHeld_ = false;
    stick_ = {};
    return;
  }
  v = {v.x / length, v.y / length};
  if (stickHeld_ && v.x == stick_.x && v.y == stick_.y) return;
  queue_.SetAxis(Input::kStick, v);
  stickHeld_ = true;
  stick_ = v;
}

void WebInputMapper::ReleaseKeys() {
  std::fill(std::begin(held_), std::end(held_), std::uint8_t{0});
  UpdateStick();
  if (interactHeld_) queue_.SetButton(Input::kInteract, false);
  interactHeld_ = false;
}

}  // namespace rg
