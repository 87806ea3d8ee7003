#pragma once
#include <cstdint>

#include "platform/input/Input.h"
#include "platform/math/Vec2.h"

namespace rg {

/// The keyboard's stand-in for the touch controls, the same on every platform: the arrow
/// keys and WASD hold the stick axis (a direction held by keys of either set counts, opposite
/// directions cancel, diagonals have unit length) and one key holds the interact button. The
/// window backends map their own key codes onto it.
class KeyboardControls {
 public:
  enum class Direction : std::uint8_t { Left, Right, Up, Down };
  /// Which of the two key sets a key belongs to, so an arrow and a letter can hold one direction.
  enum class KeySet : std::uint8_t { Arrows = 1, Letters = 2 };

  /// A stick key of `set` for `direction` went down or up.
  void Steer(Direction direction, KeySet set, bool down, InputQueue& queue);
  /// The interact key went down or up; repeats while held change nothing.
  void HoldInteract(bool down, InputQueue& queue);
  /// Lets go of every key, as when the window loses the keyboard focus.
  void ReleaseAll(InputQueue& queue);

 private:
  void UpdateStick(InputQueue& queue);

  // Per direction, one bit per key set that holds it.
  std::uint8_t held_[4] = {0, 0, 0, 0};
  bool stickHeld_ = false;
  Vec2 stick_;
  bool interactHeld_ = false;
};

}  // namespace rg
