#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneSystem.h"

namespace rg {

/// The active world: root nodes, the per-phase order of components, routines, deferred
/// destruction and the scene's systems.
class Scene {
 public:
  explicit Scene(std::string name = "Scene", int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }

  /// Creates a node under `parent`, or a root when `parent` is null.
  SceneNode& CreateNode(std::string name = "Node", SceneNode* parent = nullptr);
  /// Takes ownership of a node tree built outside the scene (loader, templates) and wakes it.
  SceneNode& AddRoot(std::unique_ptr<SceneNode> node, SceneNode* parent = nullptr);
  /// Keeps a loaded root to be added by `WakeStaged`, so that a scene being loaded wakes only
  /// once it is the active one and the scene it replaces is gone.
  void StageRoot(std::unique_ptr<SceneNode> node) { staged_.push_back(std::move(node)); }
  /// Adds every staged root at once, then runs Awake/OnEnable through them in hierarchy
  /// order: every node is in place and knows whether it is active before the first hook.
  void WakeStaged();
  int RootCount() const { return static_cast<int>(roots_.size()); }
  SceneNode* Root(int index) const { return roots_[static_cast<std::size_t>(index)].get(); }
  /// Node by path from a root ("Root/Child"), or null.
  SceneNode* Find(std::string_view path) const;

  /// First component of type `T` in hierarchy order.
  template <class T>
  T* FindFirstObjectOfType(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_) r->CollectInChildren<T>(out, includeInactive);
    return out;
  }

  /// The scene's system of type `T`, created on first use.
  template <class T>
  T& System() {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    systems_.push_back({std::type_index(typeid(T)), std::move(owned)});
    SortSystems();
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  RoutineScheduler& Routines() { return routines_; }

  // Frame phases, called by the frame loop in this order. A paused frame runs only the
  // starts, the input dispatch, the updates of components that run while paused and the
  // drawing.
  void RunStarts();
  void RunFixedUpdate(float dt);
  void RunBeforeUpdate();
  void RunUpdate(bool paused = false);
  void RunRoutines();
  void RunLateUpdate(bool paused = false);
  void RunRender();
  /// Tells every active, enabled component, in hierarchy order, that the game was paused
  /// or resumed.
  void BroadcastPause(bool paused);
  /// Carries out the destroys requested this frame.
  void FlushDestroys();

  void RequestDestroy(SceneNode& node);
  void RequestDestroy(Component& component);

  // Bookkeeping called by nodes and components.
  void OnStructureChanged() {
    orderDirty_ = true;
    structureVersion_ = NextStructureVersion();
  }
  /// Changes whenever a node or component joins, leaves or moves in the scene: anything
  /// cached about which components sit where is good while this stays the same. No two
  /// scenes share a value, so a cache need not also know which scene it was made for.
  std::uint64_t StructureVersion() const { return structureVersion_; }
  void QueueStart(Component& c) { pendingStart_.push_back(Ref<Component>(&c)); }
  /// Runs a component hook, logging (not propagating) an exception with node and component.
  template <class Fn>
  static void Guard(Component& c, const char* hook, Fn&& fn);
  static void ReportException(Component& c, const char* hook, const char* what);

 private:
  enum class Phase { Fixed, Update, Late };
  void RebuildOrder();
  void RunPhase(Phase phase, bool paused = false);
  void DestroyNow(SceneNode& node);
  void DestroyNow(Component& component);
  void SayGoodbye(SceneNode& node);
  void SortSystems();
  /// Calls `fn` on each child `node` has now that is still its child when its turn comes:
  /// hooks run by `fn` may move children in and out without making the walk skip one. The
  /// snapshot lives on a stack shared by nested walks, so walking allocates nothing.
  template <class Fn>
  void ForEachChildSnapshot(SceneNode& node, Fn&& fn);

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<SceneSystem> system;
  };

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneNode>> roots_;
  std::vector<std::unique_ptr<SceneNode>> staged_;
  // Per phase, the components that take part in it, in hierarchy order.
  std::vector<Component*> fixedOrder_;
  std::vector<Component*> updateOrder_;
  std::vector<Component*> lateOrder_;
  bool orderDirty_ = true;
  int waking_ = 0;  // inside WakeStaged
  std::vector<SceneNode*> walkStack_;
  static std::uint64_t NextStructureVersion();
  std::uint64_t structureVersion_ = NextStructureVersion();
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<SceneNode>> destroyNodes_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<SystemEntry> systems_;
  RoutineScheduler routines_;

  friend class SceneNode;
};

template <class Fn>
void Scene::ForEachChildSnapshot(SceneNode& node, Fn&& fn) {
  const std::size_t first = walkStack_.size();
  for (const auto& child : node.cold_->children_) walkStack_.push_back(child.get());
  const std::size_t end = walkStack_.size();
  for (std::size_t i = first; i < end; ++i) {
    SceneNode* child = walkStack_[i];
    if (child->cold_->parent_ == &node) fn(*child);
  }
  walkStack_.resize(first);
}

template <class Fn>
void Scene::Guard(Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportException(c, hook, e.what());
  } catch (...) {
    ReportException(c, hook, "unknown exception");
  }
}

}  // namespace rg
