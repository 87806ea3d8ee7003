/*
 * Merges several input sources into shared actions: pointer presses and the virtual swipe button
 * raise OnTouch, while both push buttons and the virtual interact button raise OnInteract.
 */
#include "hand/ControllerSwipe.h"

#include "hand/PhysicsButton.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace rg {

void ControllerSwipe::Awake() {
  // Without a scene or a push button the reference stays empty, and the other sources still work.
  if (Scene* scene = GetScene()) physicsButton_ = scene->FindFirstObjectOfType<PhysicsButton>();
  // The buttons may outlive this area: their subscriptions end with it.
  auto fire = [this] { OnInteract.Invoke(); };
  if (physicsButton_) physicsButton_->AddClickListener(*this, fire);
  if (buttonInteract) buttonInteract->onClick.Add(*this, fire);
}

void ControllerSwipe::Update() {
  if (Input::GetButtonDown(Input::kSwipe)) OnTouch.Invoke();
  if (Input::GetButtonDown(Input::kInteract)) OnInteract.Invoke();
}

void ControllerSwipe::OnPointerDown(const PointerEventData&) { OnTouch.Invoke(); }

void ControllerSwipe::OnDrag(const PointerEventData& e) { OnDragListener.Invoke(e.delta); }

}  // namespace rg
