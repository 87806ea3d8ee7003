#include "platform/widgets/Button.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneSystem.h"

namespace rg {

namespace {
// The clicks of a scene's buttons, for those who listen to all of them.
class ButtonClicks final : public SceneSystem {
 public:
  explicit ButtonClicks(Scene& /*scene*/) {}
  Action<Button&> onAnyClick;
};
}  // namespace

Action<Button&>& Button::AnyClickIn(Scene& scene) { return scene.System<ButtonClicks>().onAnyClick; }

void Button::Start() {
  if (!targetGraphic) targetGraphic = Node().GetComponent<Graphic>();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  InvokeAll(onClickCalls);
  onClick.Invoke();
  // Found, not made: a click comes during the scene's input step, which walks its systems.
  if (Scene* scene = GetScene())
    if (auto* clicks = scene->FindSystem<ButtonClicks>()) clicks->onAnyClick.Invoke(*this);
}

}  // namespace rg
