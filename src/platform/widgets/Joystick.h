#pragma once
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace rg {

class SceneNode;

/// The on-screen stick: a press on its area and the drags that follow set a direction
/// within the unit circle, from the area's centre toward the finger, full length at
/// `handleRange` times the area's half size. The handle node, if any, follows the finger.
/// A release zeroes the direction and sets the released flag, which is false from a press
/// and before the first touch.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  /// x and y each within -1..1, length at most 1.
  Vec2 Direction() const { return direction_; }
  bool IsReleased() const { return released_; }

  /// Presses the stick with a direction, as a finger would (the autoplay bot, tests).
  void Hold(Vec2 direction);
  /// Lets the stick go.
  void Release();

  Ref<SceneNode> handle;
  /// How far the handle moves, as a fraction of the area's half size.
  float handleRange = 1.0f;

 private:
  void SetDirection(Vec2 direction);
  /// The pointer's offset from the area's centre as a fraction of the reach.
  Vec2 FromScreen(Vec2 screenPosition) const;
  float Reach() const;

  Vec2 direction_;
  bool released_ = false;
};

}  // namespace rg
