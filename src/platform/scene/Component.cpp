/*
 * Turns changes of a component's enabled state and of its node's activity into lifecycle hooks.
 * SetEnabled and the node's activity walk both end in Wake or Disable, whose flags make OnEnable
 * and OnDisable alternate. Hooks run under Scene::Guard, so one that throws is logged and still
 * counts as run. Routines and destruction are passed on to the scene, and without a scene those
 * requests do nothing.
 */
#include "platform/scene/Component.h"

#include <typeinfo>

#include "platform/core/TypeName.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

Scene* Component::GetScene() const { return node_ ? node_->GetScene() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && node_ && node_->GetScene() && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!awoken_) return;  // an inactive node's components wake when it is first activated
  if (enabled)
    Wake();
  else
    Disable();
}

void Component::Wake() {
  if (!node_ || !node_->GetScene() || !node_->ActiveInHierarchy()) return;
  if (!awoken_) {
    // Set before the hook, so that a SetEnabled call inside Awake can re-enter Wake without
    // running Awake twice.
    awoken_ = true;
    Scene::Guard(*this, "Awake", [this] { Awake(); });
  }
  // Awake may have disabled this component or switched its node off.
  if (enableCalled_ || !IsActiveAndEnabled()) return;
  enableCalled_ = true;
  Scene::Guard(*this, "OnEnable", [this] { OnEnable(); });
  // Toggling before the first Start queues the component twice; RunStarts skips the second entry
  // by started_.
  if (!started_)
    if (Scene* scene = GetScene()) scene->QueueStart(*this);
}

void Component::Disable() {
  if (!enableCalled_) return;
  enableCalled_ = false;
  Scene::Guard(*this, "OnDisable", [this] { OnDisable(); });
}

std::string Component::TypeName() const { return DemangledName(typeid(*this)); }

bool Component::IsDestroyRequested() const { return destroyRequested_ || (node_ && node_->IsDestroyRequested()); }

void Component::StartRoutine(Routine routine) {
  Scene* scene = GetScene();
  if (!scene) return;
  scene->Routines().Start(*this, std::move(routine));
}

// Running routines hold the old epoch and end at the scheduler's next pass; ones started later
// take the new value.
void Component::StopAllRoutines() { ++routineEpoch_; }

void Destroy(Component* component) {
  if (!component || component->IsDestroyRequested()) return;
  if (Scene* scene = component->GetScene()) scene->RequestDestroy(*component);
}

}  // namespace rg
