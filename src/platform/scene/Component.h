#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace rg {

class SceneNode;
class Scene;
class Routine;
class Collider;
struct Collision;

/// Base of every behaviour attached to a `SceneNode`. The scene calls the virtual hooks at
/// fixed moments of the frame; a component overrides those it needs. Overrides of the
/// per-frame hooks must not call `Component::Update()` and friends: the base versions mark
/// the component as not needing that hook so that the frame loop can skip it.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneNode& Node() const { return *node_; }
  SceneNode* NodePtr() const { return node_; }
  Scene* GetScene() const;

  bool Enabled() const { return enabled_; }
  /// Enables or disables this component; `OnEnable`/`OnDisable` follow when its node is active.
  void SetEnabled(bool enabled);
  /// Enabled and on a node that is active in the hierarchy of a scene.
  bool IsActiveAndEnabled() const;
  /// Destroy was requested for this component or its node; it goes at the end of the frame.
  bool IsDestroyRequested() const;

  /// The registered type name, or the C++ type name for unregistered components.
  std::string TypeName() const;

  /// Starts a routine on this component: it runs at once until its first wait. It ends when
  /// it finishes, when this component's node is destroyed or deactivated, or on `StopAllRoutines`.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Lifecycle hooks, in the order the frame calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// The game was paused (true) or resumed (false); told to every component active and
  /// enabled at that moment.
  virtual void OnPause(bool /*paused*/) {}
  /// Gets `Update` and `LateUpdate` in paused frames too (the interface that resumes).
  bool RunsWhilePaused() const { return runsWhilePaused_; }

  // Physics events, after each fixed step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 protected:
  /// Called by the constructor of a component that must run while the game is paused.
  void RunWhilePaused() { runsWhilePaused_ = true; }

 private:
  friend class SceneNode;
  friend class Scene;
  friend class RoutineScheduler;

  /// The one wake-up sequence of a component on a node active in a scene: Awake once, then
  /// OnEnable and a queued Start when enabled. Each step runs once, so calling it again (a
  /// walk that meets the component twice) does nothing.
  void Wake();
  /// OnDisable, when OnEnable ran last.
  void Disable();

  // One bit per flag keeps the base of a component at half a cache line, so a frame's walk
  // over many small components streams little.
  SceneNode* node_ = nullptr;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool enableCalled_ : 1 = false;  // OnEnable has run without a matching OnDisable
  bool destroyRequested_ : 1 = false;
  bool wantsFixedUpdate_ : 1 = true;
  bool wantsUpdate_ : 1 = true;
  bool wantsLateUpdate_ : 1 = true;
  bool runsWhilePaused_ : 1 = false;
  std::uint32_t routineEpoch_ = 0;  // bumped to end this component's routines
};

/// Requests the destruction of a component at the end of the frame.
void Destroy(Component* component);

}  // namespace rg
