#include "ui/InteractButtonView.h"

#include "hand/ButtonInteract.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/Knife.h"
#include "movable/MovedObject.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/UiTexts.h"

namespace rg {

std::string_view InteractButtonView::KeyFor(const Situation& situation) {
  using State = GripPointState;
  switch (situation.state) {
    case State::None:
    case State::ReadyToGrab:
    case State::TryStartGrab:
    case State::Grab: return "hud.grab";
    case State::Raise:
    case State::ReadyToRelease: return "hud.drop";
    case State::Release: return situation.knifeOut ? "hud.cut" : "hud.drop";
  }
  return "hud.grab";
}

InteractButtonView::Situation InteractButtonView::Of(const GripPoint& gripPoint) {
  Situation s;
  s.state = gripPoint.state();
  const Knife* knife = gripPoint.knife.get();
  s.knifeOut = knife && knife->Node().ActiveInHierarchy();
  // A release is confirmed by the held object's own tap action.
  const auto* held = dynamic_cast<const MovedObject*>(gripPoint.CurrentObject());
  const bool releaseArmed = s.state == GripPointState::ReadyToRelease && held && held->ActionInteract();
  s.armed = gripPoint.HasActionInteract() || releaseArmed || (s.knifeOut && s.state == GripPointState::Release);
  return s;
}

InteractButtonView::Look InteractButtonView::LookFor(const Situation& situation, bool pressed) {
  if (pressed) return Look::Pressed;
  return situation.armed ? Look::Armed : Look::Idle;
}

void InteractButtonView::Awake() { Show({}); }

void InteractButtonView::Start() {
  if (auto* button = Node().GetComponent<ButtonInteract>()) {
    button->onButtonDown.Add(*this, [this] { _pressed = true; });
    button->onButtonUp.Add(*this, [this] { _pressed = false; });
  }
}

void InteractButtonView::LateUpdate() {
  ControllerHand* hand = ControllerHand::Instance();
  const GripPoint* grip = hand ? hand->gripPoint.get() : nullptr;
  Show(grip ? Of(*grip) : Situation{});
}

void InteractButtonView::Show(const Situation& situation) {
  const std::string_view key = KeyFor(situation);
  if (Text* label = caption.get(); label && key != _shownKey) {
    if (const std::string* text = UiTexts::Find(key)) label->SetText(*text);
    _shownKey = key;
  }
  if (Image* image = face.get()) {
    switch (LookFor(situation, _pressed)) {
      case Look::Idle: image->color = colorIdle; break;
      case Look::Armed: image->color = colorArmed; break;
      case Look::Pressed: image->color = colorPressed; break;
    }
  }
}

}  // namespace rg
