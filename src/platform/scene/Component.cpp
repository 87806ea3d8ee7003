#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/runtime/Routine.h"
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
  if (!node_ || !node_->GetScene() || !node_->ActiveInHierarchy() || !awoken_) return;
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    Scene::Guard(*this, "OnEnable", [&] { OnEnable(); });
    if (!started_) node_->GetScene()->QueueStart(*this);
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    Scene::Guard(*this, "OnDisable", [&] { OnDisable(); });
  }
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Drop namespaces: "rg::Target" reads as "Target".
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool Component::IsDestroyRequested() const {
  return destroyRequested_ || (node_ && node_->IsDestroyRequested());
}

void Component::StartRoutine(Routine routine) {
  Scene* scene = GetScene();
  if (!scene) return;
  scene->Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { ++routineEpoch_; }

void Destroy(Component* component) {
  if (!component || component->IsDestroyRequested()) return;
  if (Scene* scene = component->GetScene()) scene->RequestDestroy(*component);
}

}  // namespace rg
