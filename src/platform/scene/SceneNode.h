#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"

namespace rg {

class Scene;

enum class Space { World, Self };

/// A node of the scene graph: name, layer, active flag, transform, children and components.
/// A node belongs either to a scene or to a template (then its components never run).
class SceneNode final : public Object {
 public:
  explicit SceneNode(std::string name = "Node");
  ~SceneNode() override;

  // Identity.
  const std::string& Name() const { return cold_->name_; }
  void SetName(std::string name) { cold_->name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  Scene* GetScene() const { return cold_->scene_; }
  bool IsDestroyRequested() const;

  // Hierarchy.
  SceneNode* Parent() const { return cold_->parent_; }
  int ChildCount() const { return static_cast<int>(cold_->children_.size()); }
  SceneNode* Child(int index) const { return cold_->children_[static_cast<std::size_t>(index)].get(); }
  const std::vector<std::unique_ptr<SceneNode>>& Children() const { return cold_->children_; }
  /// Creates a child node at the local origin.
  SceneNode& CreateChild(std::string name = "Node");
  /// Descendant by a path of child names separated by '/', or null.
  SceneNode* Find(std::string_view path) const;
  /// Moves this node under `parent` (null: to the scene's roots), keeping its world pose
  /// when `worldPositionStays`.
  void SetParent(SceneNode* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  SceneNode& Root();
  bool IsChildOf(const SceneNode& ancestor) const;
  /// Path of names from the root, for messages.
  std::string Path() const;

  // Activity.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Local transform.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
  Vec3 LocalScale() const { return cold_->localScale_; }
  void SetLocalScale(Vec3 s);

  // World transform.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  /// World scale as the product of the local scales up the chain.
  Vec3 LossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q);
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDeg, Space space = Space::Self);

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(Rotation()) * world; }
  Vec3 TransformVector(Vec3 local) const { return Rotation() * Vec3::Scale(LossyScale(), local); }

  /// True once the world pose may have changed since the last `ClearChanged()`.
  bool HasChanged() const { return changed_; }
  void ClearChanged();

  // Components.
  /// Adds a component; it wakes at once when the node is active in a scene.
  template <class T>
  T& AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T& c = *owned;
    AttachComponent(std::move(owned));
    return c;
  }
  void AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return cold_->components_; }

  /// First component of type (or interface) `T` on this node.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : cold_->components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : cold_->components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  /// First `T` on this node or its descendants, depth-first; inactive ones only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchyOrTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : cold_->children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// Appends every `T` on this node and its descendants to `out`, so that a caller can reuse
  /// one list instead of allocating a new one.
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchyOrTemplate()) return;
    for (const auto& c : cold_->components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (const auto& ch : cold_->children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  /// First `T` on this node or its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneNode* n = this; n; n = n->cold_->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Scene;
  friend class Component;

  // Template nodes have no scene and count as active for look-ups by their own flags.
  bool ActiveInHierarchyOrTemplate() const;

  void MarkDirty() const;
  void UpdateWorld() const;
  std::unique_ptr<SceneNode> DetachFromParent();
  void AdoptChild(std::unique_ptr<SceneNode> child, int index = -1);
  void SetSceneRecursive(Scene* scene);
  // Re-derives activeInHierarchy below a change and runs the enable/disable hooks.
  void RefreshActive();
  // Wakes or puts to sleep this node's components and re-derives its children.
  void ApplyActivity();

  // Everything else about a node lives in its cold part.
  struct Cold {
#if RG_POOLED_OBJECTS
    static void* operator new(std::size_t size) { return SmallObjectPool::Shared().Allocate(size); }
    static void operator delete(void* p, std::size_t size) { SmallObjectPool::Shared().Free(p, size); }
#endif
    Vec3 localScale_{1, 1, 1};
    SceneNode* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::string name_;  // before the children and components, so it outlives their destructors
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 worldPosition_;
    Quat worldRotation_;
    Vec3 worldScale_{1, 1, 1};
  };

  // A node is one cache line: what every frame's walk and every local move touch, and its cold
  // part. Nodes made in a row sit one line apart, so a frame that moves many of them streams
  // only what it uses.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  mutable bool worldDirty_ = true;
  mutable bool changed_ = true;
  int layer_ = 0;
  Vec3 localPosition_;
  Quat localRotation_;
  std::unique_ptr<Cold> cold_;
};

/// Requests the destruction of a node and its subtree at the end of the frame.
void Destroy(SceneNode* node);

}  // namespace rg
