#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace rg {

/// A `Ref` to the first component of `scene` that implements the interface `I`, empty when
/// none does: how a subsystem finds the listener of its counts without knowing its class.
template <class I>
Ref<I> FindListener(const Scene* scene) {
  I* listener = scene ? scene->FindFirstObjectOfType<I>() : nullptr;
  auto* owner = dynamic_cast<Component*>(listener);
  return owner ? Ref<I>(listener, *owner) : Ref<I>();
}

}  // namespace rg
