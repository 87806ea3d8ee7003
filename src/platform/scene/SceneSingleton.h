#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneSystem.h"

namespace rg {

/// The one component of type `T` a scene names as its own (the level's hand controller,
/// its box): kept by the scene it lives in, so that the scenes of engines side by side
/// each find their own.
template <class T>
class SceneSingleton final : public SceneSystem {
 public:
  explicit SceneSingleton(Scene& /*scene*/) {}

  /// Makes `instance` the one of `scene`.
  static void Register(Scene& scene, T* instance) { scene.System<SceneSingleton>().instance_ = instance; }
  /// The same for an interface `T` that the component `owner` implements.
  static void Register(Scene& scene, T* instance, const Object& owner) {
    scene.System<SceneSingleton>().instance_ = Ref<T>(instance, owner);
  }
  /// The one of the current engine's active scene, or null.
  static T* Current() {
    Scene* scene = SceneHost::CurrentScene();
    const auto* slot = scene ? scene->FindSystem<SceneSingleton>() : nullptr;
    return slot ? slot->instance_.get() : nullptr;
  }

 private:
  Ref<T> instance_;
};

}  // namespace rg
