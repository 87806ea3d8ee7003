/*
 * Drives a push button from two sources: the interface's button, subscribed in Awake, and pointer
 * events that the child component forwards. Both end in MouseDown and MouseUp, which notify
 * listeners before starting the cap's movement. Without a cap the clicks still fire.
 */
#include "hand/PhysicsButton.h"

#include "hand/ButtonInteract.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace rg {

void PhysicsButton::Awake() {
  if (Node().ChildCount() > 0) {
    transformButton_ = Node().Child(0);
    startPositionButton_ = transformButton_->LocalPosition();
  }
  // The interface's button may be switched off in the level data; the push button shows it.
  if (Scene* scene = GetScene()) buttonInteract_ = scene->FindFirstObjectOfType<ButtonInteract>(true);
  if (!buttonInteract_) return;
  buttonInteract_->Node().SetActive(true);
  buttonInteract_->onButtonDown.Add(*this, [this] { MouseDown(); });
  buttonInteract_->onButtonUp.Add(*this, [this] { MouseUp(); });
}

void PhysicsButton::MouseDown() {
  onClick.Invoke();
  Vec3 sunk = startPositionButton_;
  // Only z is replaced, so the cap keeps its current x and y.
  if (transformButton_) sunk = transformButton_->LocalPosition();
  sunk.z = 0.04f;
  MoveCap(sunk);
}

void PhysicsButton::MouseUp() {
  onClick.Invoke();
  // Returns to the position recorded in Awake, so a release during the sinking movement cannot
  // shift the rest position.
  MoveCap(startPositionButton_);
}

void PhysicsButton::MoveCap(Vec3 localPosition) {
  if (!transformButton_) return;
  Tweens::LocalMove(transformButton_, localPosition, 0.4f);
}

void PhysicsButtonChild::Awake() { physicsButton_ = Node().GetComponentInParent<PhysicsButton>(); }

void PhysicsButtonChild::OnPointerDown(const PointerEventData&) {
  if (physicsButton_) physicsButton_->MouseDown();
}

void PhysicsButtonChild::OnPointerUp(const PointerEventData&) {
  if (physicsButton_) physicsButton_->MouseUp();
}

}  // namespace rg
