#pragma once
#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Button.h"

namespace rg {

class PhysicsButton;

/// The full-screen touch area: reports presses (touch), drags (with their delta) and the
/// interact action fired by the push buttons.
class ControllerSwipe : public Component,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IChangeStateLevelListener {
 public:
  /// Routes the clicks of the scene's push button and of `buttonInteract` to `OnInteract`.
  void Awake() override;
  /// The input's virtual buttons (replays, the bot): a tap of "Interact" is one interact
  /// action, a tap of "Swipe" one touch.
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  /// Stages are passed in by the HUD; the swipe area does not react to them.
  void OnChangeStateLevel(ControllerScene::Stage, bool) override {}

  /// An on-screen button that also fires the interact action; may be absent.
  Ref<Button> buttonInteract;

  /// Told the drag delta (screen pixels since the previous drag event).
  Action<Vec2> OnDragListener;
  /// Told of every press on the area.
  Action<> OnTouch;
  /// The interact action.
  Action<> OnInteract;

 private:
  Ref<PhysicsButton> physicsButton_;
};

}  // namespace rg
