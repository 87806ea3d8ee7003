#pragma once
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventTrigger.h"

namespace rg {

/// The interface's interact button: reports press and release separately through the
/// event trigger on its node.
class ButtonInteract : public Button {
 public:
  /// After the button's own start step, replaces the event trigger's entries by exactly
  /// two: release calls `onButtonUp`, press calls `onButtonDown`.
  void Start() override;

  Action<> onButtonUp;
  Action<> onButtonDown;

 private:
  Ref<EventTrigger> eventTrigger_;
};

}  // namespace rg
