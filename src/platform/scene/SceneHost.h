#pragma once

namespace rg {

class Scene;

/// What owns the active scene and runs its frames (the engine), as the facilities under the
/// frame loop see it: physics queries, the main camera and instantiation reach the active
/// scene through it without depending on the loop itself.
class SceneHost {
 public:
  /// The host whose frame is running (or the last one made); null when there is none.
  static SceneHost* Current();
  /// The current host's active scene; null without a host or before its first scene.
  static Scene* CurrentScene();

  virtual bool HasScene() const = 0;
  virtual Scene& ActiveScene() = 0;

 protected:
  SceneHost() = default;
  ~SceneHost() = default;
  /// Makes `host` the current one; returns the one it replaces.
  static SceneHost* MakeCurrent(SceneHost* host);
};

}  // namespace rg
