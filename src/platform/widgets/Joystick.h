#pragma once
#include <optional>

#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace rg {

class SceneNode;
struct Rect;

/// The on-screen stick. Its node is the area that takes the thumb; a press there and the
/// drags that follow set a direction within the unit circle toward the finger. A release
/// zeroes the direction and sets the released flag, which is false from a press and before
/// the first touch.
///
/// Without a `ring` the stick is fixed: the direction runs from the area's centre, full
/// length at `handleRange` times the area's half size. With a `ring` it floats: a press
/// brings the ring's centre to the finger (kept far enough in that the ring stays inside
/// the area), the direction runs from there, full length at `handleRange` times the ring's
/// half size, and a release sends the ring back to its place in the layout. The `handle`
/// (the knob, a child of the ring or of the area, centred on it) follows the direction.
/// One finger steers at a time: presses of others are ignored until it lets go.
class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  /// x and y each within -1..1, length at most 1.
  Vec2 Direction() const { return direction_; }
  bool IsReleased() const { return released_; }

  /// Presses the stick with a direction, as a finger would (the keyboard, the autoplay
  /// bot, tests); a floating ring stays where it is.
  void Hold(Vec2 direction);
  /// Lets the stick go.
  void Release();

  Ref<SceneNode> handle;
  /// The floating stick's ring; empty for a fixed stick.
  Ref<SceneNode> ring;
  /// How far the handle moves, as a fraction of the half size of the ring (or the area).
  float handleRange = 1.0f;

 private:
  void SetDirection(Vec2 direction);
  /// Brings the ring's centre as close to `point` (canvas units) as the area allows.
  void PlaceRing(Vec2 point);
  /// Puts the ring back at its laid-out place.
  void ReturnRing();
  /// The pointer's offset from the stick's centre as a fraction of the reach.
  Vec2 FromScreen(Vec2 screenPosition) const;
  Vec2 ToCanvas(Vec2 screenPosition) const;
  /// Centre of the ring, or of the area for a fixed stick, in canvas units.
  Vec2 Centre() const;
  float Reach() const;

  Vec2 direction_;
  bool released_ = false;
  std::optional<int> finger_;  // the pointer that pressed the stick, while it holds it
};

}  // namespace rg
