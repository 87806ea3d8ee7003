/*
 * Translates one SDL event at a time into pointer, key and window requests. Handle sorts events by
 * type: mouse and finger positions are converted to drawable pixels before they are queued, and
 * keys go on to Key. The conversions rely on the sizes last given to SetSizes, so it must be
 * called again after a resize; Handle itself only notes that one happened. Requests are only ever
 * set here, never cleared, so one object can collect a whole batch.
 */
#include "platform/window/SdlInputMapper.h"

#include <algorithm>

namespace rg {

namespace {

using Direction = KeyboardControls::Direction;
using KeySet = KeyboardControls::KeySet;

// Left and A share a direction, so `set` tells Steer which of the two keys moved.
struct StickKey {
  SDL_Scancode scancode;
  Direction direction;
  KeySet set;
};

// Scancodes name key positions, so WASD sits under the same fingers on every layout.
constexpr StickKey kStickKeys[] = {
    {SDL_SCANCODE_LEFT, Direction::Left, KeySet::Arrows}, {SDL_SCANCODE_RIGHT, Direction::Right, KeySet::Arrows},
    {SDL_SCANCODE_UP, Direction::Up, KeySet::Arrows},     {SDL_SCANCODE_DOWN, Direction::Down, KeySet::Arrows},
    {SDL_SCANCODE_A, Direction::Left, KeySet::Letters},   {SDL_SCANCODE_D, Direction::Right, KeySet::Letters},
    {SDL_SCANCODE_W, Direction::Up, KeySet::Letters},     {SDL_SCANCODE_S, Direction::Down, KeySet::Letters},
};

}  // namespace

// At least 1 on each side keeps FromMouse from dividing by zero when a window reports no size.
void SdlInputMapper::SetSizes(Vec2 windowPoints, Vec2 drawablePixels) {
  points_ = {std::max(windowPoints.x, 1.0f), std::max(windowPoints.y, 1.0f)};
  pixels_ = {std::max(drawablePixels.x, 1.0f), std::max(drawablePixels.y, 1.0f)};
}

// With 540x960 points on 1080x1920 pixels the scale is 2: point (0, 0) becomes (1, 1919) and (539,
// 959) becomes (1079, 1).
Vec2 SdlInputMapper::FromMouse(int x, int y) const {
  // Window points count from the top left; a point's centre maps to the pixels it covers.
  const float sx = pixels_.x / points_.x, sy = pixels_.y / points_.y;
  return {(static_cast<float>(x) + 0.5f) * sx, pixels_.y - (static_cast<float>(y) + 0.5f) * sy};
}

// Fingers come as fractions from the top left, so only y is turned over: (0, 0) becomes (0, pixel
// height).
Vec2 SdlInputMapper::FromFinger(float x, float y) const { return {x * pixels_.x, (1.0f - y) * pixels_.y}; }

void SdlInputMapper::Handle(const SDL_Event& event, InputQueue& queue, WindowRequests& requests) {
  switch (event.type) {
    case SDL_QUIT:
      requests.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) requests.resized = true;
      // Key releases go to another window once focus is lost, so without this a held key would
      // stay down.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys_.ReleaseAll(queue);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) requests.quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events under this id; letting them through would press
      // two pointers for one finger.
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
      queue.PressPointer(fingers_.Down(event.tfinger.fingerId), FromFinger(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      // A negative id means the finger is not being tracked, so its motion is dropped.
      if (int id = fingers_.Find(event.tfinger.fingerId); id >= 0)
        queue.MovePointer(id, FromFinger(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (int id = fingers_.Find(event.tfinger.fingerId); id >= 0) {
        queue.ReleasePointer(id, FromFinger(event.tfinger.x, event.tfinger.y));
        // Frees the id for the next finger that goes down.
        fingers_.Up(id);
      }
      break;
    case SDL_KEYDOWN:
      // Holding F5 asks for one reload, since repeats are left out. Key then ignores F5, which has
      // no entry there.
      if (event.key.keysym.scancode == SDL_SCANCODE_F5 && !event.key.repeat) requests.reload = true;
      Key(event.key, true, queue);
      break;
    case SDL_KEYUP:
      Key(event.key, false, queue);
      break;
    default:
      break;
  }
}

void SdlInputMapper::Key(const SDL_KeyboardEvent& key, bool down, InputQueue& queue) {
  const SDL_Scancode code = key.keysym.scancode;
  if (code == SDL_SCANCODE_ESCAPE) {
    // One tap for each press, however long Escape is held; its release does nothing.
    if (down && !key.repeat) queue.TapButton(Input::kPause);
    return;
  }
  if (code == SDL_SCANCODE_SPACE) {
    keys_.HoldInteract(down, queue);
    return;
  }
  for (const StickKey& k : kStickKeys)
    if (k.scancode == code) {
      keys_.Steer(k.direction, k.set, down, queue);
      return;
    }
}

}  // namespace rg
