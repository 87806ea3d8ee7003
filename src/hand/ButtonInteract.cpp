/*
 * Turns pointer events on the button's node into two actions, one for release and one for press.
 */
#include "hand/ButtonInteract.h"

#include <vector>

#include "platform/scene/SceneNode.h"

namespace rg {

void ButtonInteract::Start() {
  Button::Start();
  eventTrigger_ = Node().GetComponent<EventTrigger>();
  // Without an event trigger on the node, neither action fires from here.
  if (!eventTrigger_) return;
  std::vector<EventTriggerEntry> entries(2);
  entries[0].eventID = EventTriggerType::PointerUp;
  entries[0].callback += [this](const PointerEventData&) { onButtonUp.Invoke(); };
  entries[1].eventID = EventTriggerType::PointerDown;
  entries[1].callback += [this](const PointerEventData&) { onButtonDown.Invoke(); };
  eventTrigger_->triggers = std::move(entries);
}

}  // namespace rg
