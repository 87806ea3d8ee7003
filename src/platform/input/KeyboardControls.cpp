/*
 * Folds key presses into one stick axis and one interact button, and queues an event only when the
 * combined result changes, so repeats of a held key add nothing to the queue.
 */
#include "platform/input/KeyboardControls.h"

#include <algorithm>
#include <cmath>

namespace rg {

void KeyboardControls::Steer(Direction direction, KeySet set, bool down, InputQueue& queue) {
  std::uint8_t& held = held_[static_cast<int>(direction)];
  const auto bit = static_cast<std::uint8_t>(set);
  // Clears this set's bit alone: with both sets holding Up (3), letting go of the arrow (1) leaves
  // 2, so Up stays on.
  held = down ? static_cast<std::uint8_t>(held | bit) : static_cast<std::uint8_t>(held & ~bit);
  UpdateStick(queue);
}

void KeyboardControls::HoldInteract(bool down, InputQueue& queue) {
  if (down != interactHeld_) queue.SetButton(Input::kInteract, down);
  interactHeld_ = down;
}

void KeyboardControls::ReleaseAll(InputQueue& queue) {
  std::fill(std::begin(held_), std::end(held_), std::uint8_t{0});
  UpdateStick(queue);
  HoldInteract(false, queue);
}

void KeyboardControls::UpdateStick(InputQueue& queue) {
  const auto on = [this](Direction d) { return held_[static_cast<int>(d)] != 0 ? 1.0f : 0.0f; };
  Vec2 v{on(Direction::Right) - on(Direction::Left), on(Direction::Up) - on(Direction::Down)};
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0) {  // nothing held, or opposite keys cancel out
    if (stickHeld_) queue.ReleaseAxis(Input::kStick);
    stickHeld_ = false;
    stick_ = {};
    return;
  }
  // Right with Up gives (1, 1), of length about 1.414, hence about (0.707, 0.707).
  v = {v.x / length, v.y / length};
  if (stickHeld_ && v.x == stick_.x && v.y == stick_.y) return;
  queue.SetAxis(Input::kStick, v);
  stickHeld_ = true;
  stick_ = v;
}

}  // namespace rg
