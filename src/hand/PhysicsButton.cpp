/*
 * Turns presses and releases, whether from a collider in the scene or from the interface's
 * interact button, into `onClick` calls and a short slide of the cap. Awake records the cap's
 * resting place, which MouseUp later returns it to, so it has to run before the first press.
 * PhysicsButtonChild forwards pointer events to the same two methods.
 */
#include "hand/PhysicsButton.h"

#include "hand/ButtonInteract.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace rg {

void PhysicsButton::Awake() {
  if (Node().ChildCount() > 0) {
    _transformButton = Node().Child(0);
    _startPositionButton = _transformButton->LocalPosition();
  }
  // The interface's button may be switched off in the level data; the push button shows it.
  if (Scene* scene = GetScene()) _buttonInteract = scene->FindFirstObjectOfType<ButtonInteract>(true);
  if (!_buttonInteract) return;
  _buttonInteract->Node().SetActive(true);
  _buttonInteract->onButtonDown.Add(*this, [this] { MouseDown(); });
  _buttonInteract->onButtonUp.Add(*this, [this] { MouseUp(); });
}

void PhysicsButton::MouseDown() {
  onClick.Invoke();
  Vec3 sunk = _startPositionButton;
  if (_transformButton) sunk = _transformButton->LocalPosition();
  // Just z is replaced, so a cap now at (1, 2, 0.1) goes to (1, 2, 0.04).
  sunk.z = 0.04f;
  MoveCap(sunk);
}

void PhysicsButton::MouseUp() {
  onClick.Invoke();
  MoveCap(_startPositionButton);
}

void PhysicsButton::MoveCap(Vec3 localPosition) {
  if (!_transformButton) return;
  Tweens::LocalMove(_transformButton, localPosition, 0.4f);
}

void PhysicsButtonChild::Awake() { _physicsButton = Node().GetComponentInParent<PhysicsButton>(); }

void PhysicsButtonChild::OnPointerDown(const PointerEventData&) {
  if (_physicsButton) _physicsButton->MouseDown();
}

void PhysicsButtonChild::OnPointerUp(const PointerEventData&) {
  if (_physicsButton) _physicsButton->MouseUp();
}

}  // namespace rg
