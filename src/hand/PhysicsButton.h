#pragma once
#include <functional>

#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class ButtonInteract;

/// A 3D push button whose cap sinks while pressed. Every press and every release fires
/// `onClick`; the interface's interact button, when there is one, drives it too.
class PhysicsButton : public Component {
 public:
  /// Takes the cap (first child) and hooks up the interface's interact button.
  void Awake() override;

  /// Subscribes `action` to the clicks for as long as `owner` lives.
  void AddClickListener(const Object& owner, std::function<void()> action) { onClick.Add(owner, std::move(action)); }
  /// Fires `onClick`, then sinks the cap to local z = 0.04 over 0.4 s.
  void MouseDown();
  /// Fires `onClick`, then brings the cap back over 0.4 s.
  void MouseUp();

  SceneNode* TransformButton() const { return transformButton_.get(); }

  Action<> onClick;

 private:
  void MoveCap(Vec3 localPosition);

  Ref<SceneNode> transformButton_;
  Vec3 startPositionButton_;
  Ref<ButtonInteract> buttonInteract_;
};

/// The clickable collider of a push button: passes presses and releases to the button on
/// its node or nearest ancestor.
class PhysicsButtonChild : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  void Awake() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  Ref<PhysicsButton> physicsButton_;
};

}  // namespace rg
