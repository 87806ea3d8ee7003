/*
 * Works out after each frame's updates what a tap on the interact button would do, and sets the
 * caption and the face colour from it. Of reads the gripper and the knife into a Situation; KeyFor
 * and LookFor turn that into a text key and a look without touching the component. The press
 * callbacks only set pressed_, so a press shows at the next LateUpdate.
 */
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

namespace {

std::string_view KeyOf(CarriedTap tap) {
  switch (tap) {
    case CarriedTap::Drop:
      return "hud.drop";
    case CarriedTap::Grate:
      return "hud.grate";
    case CarriedTap::Tape:
      return "hud.tape";
    case CarriedTap::PutBack:
      return "hud.putBack";
  }
  return "hud.drop";
}

// What the gripper cases say a tap does with the object held in `gripPoint`, if one knows it.
std::optional<TapOnCarried> CarriedTapOf(const GripPoint& gripPoint) {
  const IMovedObject* held = gripPoint.CurrentObject();
  const GripPointState state = gripPoint.state();
  const bool pastGrab =
      state == GripPointState::Raise || state == GripPointState::ReadyToRelease || state == GripPointState::Release;
  // In the earlier states no case is asked even if an object is set, so the caption stays at the
  // grab.
  if (!held || !pastGrab) return std::nullopt;
  // The first case with an answer wins, so the order of All() decides when two know the object.
  for (const auto& gripperCase : GripperCases::All())
    if (std::optional<TapOnCarried> tap = gripperCase->TapWhileCarrying(gripPoint, *held)) return tap;
  return std::nullopt;
}

}  // namespace

std::string_view InteractButtonView::KeyFor(const Situation& situation) {
  using State = GripPointState;
  // Tested before the carried tap: a stroke is captioned as a cut even when a gripper case has
  // named a tap for the held object.
  if (situation.knifeOut && situation.state == State::Release) return "hud.cut";
  if (situation.carried) return KeyOf(*situation.carried);
  switch (situation.state) {
    case State::None:
    case State::ReadyToGrab:
    case State::TryStartGrab:
    case State::Grab:
      return "hud.grab";
    case State::Raise:
    case State::ReadyToRelease:
    case State::Release:
      return "hud.drop";
  }
  return "hud.grab";
}

InteractButtonView::Situation InteractButtonView::Of(const GripPoint& gripPoint) {
  Situation s;
  s.state = gripPoint.state();
  const Knife* knife = gripPoint.knife.get();
  s.knifeOut = knife && knife->Node().ActiveInHierarchy();
  // Claws just emptied (the gripper rests in Release a moment after letting go): the next
  // tap's work is a grab.
  if (s.state == GripPointState::Release && !gripPoint.CurrentObject() && !s.knifeOut) s.state = GripPointState::None;
  // Relies on the correction above leaving Release alone while the knife is out, so a stroke
  // counts as armed with nothing held.
  const bool knifeStroke = s.knifeOut && s.state == GripPointState::Release;
  // A case's answer replaces the general rule below: if it says unarmed and there is no stroke,
  // the button is dim even when the gripper has an action set.
  if (std::optional<TapOnCarried> tap = CarriedTapOf(gripPoint)) {
    s.carried = tap->tap;
    s.armed = tap->armed || knifeStroke;
    return s;
  }
  // A release is confirmed by the held object's own tap action.
  const auto* held = dynamic_cast<const MovedObject*>(gripPoint.CurrentObject());
  const bool releaseArmed = s.state == GripPointState::ReadyToRelease && held && held->ActionInteract();
  s.armed = gripPoint.HasActionInteract() || releaseArmed || knifeStroke;
  return s;
}

InteractButtonView::Look InteractButtonView::LookFor(const Situation& situation, bool pressed) {
  if (pressed) return Look::Pressed;
  return situation.armed ? Look::Armed : Look::Idle;
}

void InteractButtonView::Awake() { Show({}); }

void InteractButtonView::Start() {
  if (auto* button = Node().GetComponent<ButtonInteract>()) {
    button->onButtonDown.Add(*this, [this] { pressed_ = true; });
    button->onButtonUp.Add(*this, [this] { pressed_ = false; });
  }
}

void InteractButtonView::LateUpdate() {
  ControllerHand* hand = ControllerHand::Instance();
  const GripPoint* grip = hand ? hand->gripPoint.get() : nullptr;
  Show(grip ? Of(*grip) : Situation{});
}

void InteractButtonView::Show(const Situation& situation) {
  const std::string_view key = KeyFor(situation);
  // The text is set only when the key changes; shownKey_ starts empty, so the first Show with a
  // caption sets it. Keeping a view is sound because KeyFor returns string literals; a key built
  // at run time would leave it dangling.
  if (Text* label = caption.get(); label && key != shownKey_) {
    if (const std::string* text = UiTexts::Find(key)) label->SetText(*text);
    shownKey_ = key;
  }
  if (Image* image = face.get()) {
    switch (LookFor(situation, pressed_)) {
      case Look::Idle:
        image->color = colorIdle;
        break;
      case Look::Armed:
        image->color = colorArmed;
        break;
      case Look::Pressed:
        image->color = colorPressed;
        break;
    }
  }
}

}  // namespace rg
