#pragma once
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/UiCall.h"

namespace rg {

class Scene;

/// A clickable widget: a click runs the calls set in level data, then `onClick`.
class Button : public Component, public IPointerClickHandler {
 public:
  /// Takes the graphic on its node as `targetGraphic` when none is set.
  void Start() override;
  void OnPointerClick(const PointerEventData& e) override;
  /// Fires the button as a click would, if it is interactable and active.
  void Click();

  /// Click callbacks added in code.
  Action<> onClick;
  /// Click calls set in level data, run before `onClick`.
  std::vector<UiCall> onClickCalls;
  bool interactable = true;
  /// Drawn dimmed while the button is not interactable.
  Ref<Graphic> targetGraphic;

  /// Told of every click of a button of `scene`, after the button's own calls (a click
  /// sound): each scene hears its own buttons only.
  static Action<Button&>& AnyClickIn(Scene& scene);
};

}  // namespace rg
