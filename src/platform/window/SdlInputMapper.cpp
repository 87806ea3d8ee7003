#include "platform/window/SdlInputMapper.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

enum Direction { kLeft, kRight, kUp, kDown };
constexpr std::uint8_t kArrow = 1, kLetter = 2;

struct StickKey {
  SDL_Scancode scancode;
  Direction direction;
  std::uint8_t bit;
};

// Scancodes name key positions, so WASD sits under the same fingers on every layout.
constexpr StickKey kStickKeys[] = {
    {SDL_SCANCODE_LEFT, kLeft, kArrow}, {SDL_SCANCODE_RIGHT, kRight, kArrow},
    {SDL_SCANCODE_UP, kUp, kArrow},     {SDL_SCANCODE_DOWN, kDown, kArrow},
    {SDL_SCANCODE_A, kLeft, kLetter},   {SDL_SCANCODE_D, kRight, kLetter},
    {SDL_SCANCODE_W, kUp, kLetter},     {SDL_SCANCODE_S, kDown, kLetter},
};

}  // namespace

void SdlInputMapper::SetSizes(Vec2 windowPoints, Vec2 drawablePixels) {
  points_ = {std::max(windowPoints.x, 1.0f), std::max(windowPoints.y, 1.0f)};
  pixels_ = {std::max(drawablePixels.x, 1.0f), std::max(drawablePixels.y, 1.0f)};
}

Vec2 SdlInputMapper::FromMouse(int x, int y) const {
  // Window points count from the top left; a point's centre maps to the pixels it covers.
  const float sx = pixels_.x / points_.x, sy = pixels_.y / points_.y;
  return {(static_cast<float>(x) + 0.5f) * sx, pixels_.y - (static_cast<float>(y) + 0.5f) * sy};
}

Vec2 SdlInputMapper::FromFinger(float x, float y) const { return {x * pixels_.x, (1.0f - y) * pixels_.y}; }

int SdlInputMapper::FingerId(SDL_FingerID finger) const {
  for (const Finger& f : fingers_)
    if (f.sdl == finger) return f.id;
  return -1;
}

int SdlInputMapper::FingerDown(SDL_FingerID finger) {
  if (int known = FingerId(finger); known >= 0) return known;
  int id = kMousePointer + 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({finger, id});
  return id;
}

void SdlInputMapper::Handle(const SDL_Event& event, InputQueue& queue, WindowRequests& requests) {
  switch (event.type) {
    case SDL_QUIT: requests.quit = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) requests.resized = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseKeys(queue);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) requests.quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        queue.PressPointer(kMousePointer, FromMouse(event.button.x, event.button.y));
      else
        queue.ReleasePointer(kMousePointer, FromMouse(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      queue.MovePointer(kMousePointer, FromMouse(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN:
      queue.PressPointer(FingerDown(event.tfinger.fingerId), FromFinger(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (int id = FingerId(event.tfinger.fingerId); id >= 0)
        queue.MovePointer(id, FromFinger(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (int id = FingerId(event.tfinger.fingerId); id >= 0) {
        queue.ReleasePointer(id, FromFinger(event.tfinger.x, event.tfinger.y));
        std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
      }
      break;
    case SDL_KEYDOWN: Key(event.key, true, queue, requests); break;
    case SDL_KEYUP: Key(event.key, false, queue, requests); break;
    default: break;
  }
}

void SdlInputMapper::Key(const SDL_KeyboardEvent& key, bool down, InputQueue& queue, WindowRequests& requests) {
  const SDL_Scancode code = key.keysym.scancode;
  if (code == SDL_SCANCODE_ESCAPE) {
    if (down && !key.repeat) requests.menu = true;
    return;
  }
  if (code == SDL_SCANCODE_SPACE) {
    if (down != interactHeld_) queue.SetButton(Input::kInteract, down);
    interactHeld_ = down;
    return;
  }
  for (const StickKey& k : kStickKeys) {
    if (k.scancode != code) continue;
    if (down)
      held_[k.direction] |= k.bit;
    else
      held_[k.direction] &= static_cast<std::uint8_t>(~k.bit);
    UpdateStick(queue);
    return;
  }
}

void SdlInputMapper::UpdateStick(InputQueue& queue) {
  const auto on = [this](Direction d) { return held_[d] != 0 ? 1.0f : 0.0f; };
  Vec2 v{on(kRight) - on(kLeft), on(kUp) - on(kDown)};
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0) {  // nothing held, or opposite keys cancel out
    if (stickHeld_) queue.ReleaseAxis(Input::kStick);
    stickHeld_ = false;
    stick_ = {};
    return;
  }
  v = {v.x / length, v.y / length};
  if (stickHeld_ && v.x == stick_.x && v.y == stick_.y) return;
  queue.SetAxis(Input::kStick, v);
  stickHeld_ = true;
  stick_ = v;
}

void SdlInputMapper::ReleaseKeys(InputQueue& queue) {
  std::fill(std::begin(held_), std::end(held_), std::uint8_t{0});
  UpdateStick(queue);
  if (interactHeld_) queue.SetButton(Input::kInteract, false);
  interactHeld_ = false;
}

}  // namespace rg
