#pragma once
#include <SDL_events.h>

#include "platform/input/FingerPointers.h"
#include "platform/input/Input.h"
#include "platform/input/KeyboardControls.h"
#include "platform/math/Vec2.h"

namespace rg {

/// What a window's events ask of the program beyond the game's own input.
struct WindowRequests {
  bool quit = false;     // the window was closed
  bool resized = false;  // the drawable size changed
  bool reload = false;   // F5: read the level's files again
};

/// Turns SDL events into the engine's input model. The mouse's left button and every
/// finger are pointers of one model, in drawable pixels with the origin at the bottom
/// left: the mouse is pointer 0, fingers take the lowest free id from 1 while they are
/// down (touches SDL also reports as mouse events count once, as touches). Arrow keys and
/// WASD (by key position) hold the stick axis, diagonals at unit length; Space holds the
/// interact button; Escape taps the pause key; F5 asks for a reload. Losing the keyboard focus lets go of the keys.
class SdlInputMapper {
 public:
  /// The mouse reports window points and fingers fractions of the window; both become
  /// pixels of the drawable, which high-DPI windows make larger than the window.
  void SetSizes(Vec2 windowPoints, Vec2 drawablePixels);
  /// Applies one event to `queue`, noting in `requests` what the program must do.
  void Handle(const SDL_Event& event, InputQueue& queue, WindowRequests& requests);

  /// The pointer id that the mouse uses.
  static constexpr int kMousePointer = 0;

 private:
  Vec2 FromMouse(int x, int y) const;
  Vec2 FromFinger(float x, float y) const;
  void Key(const SDL_KeyboardEvent& key, bool down, InputQueue& queue);

  Vec2 points_{540, 960};
  Vec2 pixels_{540, 960};
  FingerPointers<SDL_FingerID> fingers_{kMousePointer + 1};
  KeyboardControls keys_;
};

}  // namespace rg
