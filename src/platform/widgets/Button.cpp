/*
 * Gives pointer clicks and clicks from code one path, Click, which does nothing unless the button
 * is interactable, active and enabled.
 */
#include "platform/widgets/Button.h"

#include "platform/scene/SceneNode.h"

namespace rg {

void Button::Start() {
  if (!targetGraphic) targetGraphic = Node().GetComponent<Graphic>();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  InvokeAll(onClickCalls);
  onClick.Invoke();
  OnAnyClick.Invoke(*this);
}

}  // namespace rg
