#pragma once

namespace rg {

class Scene;

/// A per-scene facility (physics world, input dispatch, solvers, renderer) with hooks at the
/// frame's fixed points. The scene creates each on first request and owns it.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// After `FixedUpdate` of every component, once per fixed step.
  virtual void FixedStep(Scene& /*scene*/, float /*dt*/) {}
  /// Before `Update`: input dispatch.
  virtual void BeforeUpdate(Scene& /*scene*/) {}
  /// After `LateUpdate` of every component.
  virtual void AfterLateUpdate(Scene& /*scene*/) {}
  /// Drawing; skipped headless.
  virtual void Render(Scene& /*scene*/) {}
  /// Ordering among systems at each hook: lower runs first.
  virtual int Order() const { return 0; }
};

}  // namespace rg
