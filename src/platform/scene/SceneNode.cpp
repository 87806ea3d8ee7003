/*
 * Implements the scene tree: ownership of children, activity handed down to components, and cached
 * world transforms. Adding or moving a node first settles its place and scene, then calls
 * RefreshActive, which wakes or disables components through ApplyActivity. Transform setters
 * change local values and mark the subtree dirty; world getters call UpdateWorld, which recomputes
 * on demand, parents first. Structural changes within a scene are reported to it, so that its
 * component order is rebuilt.
 */
#include "platform/scene/SceneNode.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/scene/Scene.h"

namespace rg {

namespace {
// An axis scaled to nearly zero yields 0 instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25).
Vec3 SafeInverseScale(Vec3 s) {
  auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

static_assert(sizeof(SceneNode) <= 64, "a node's hot state fits one cache line; the rest goes into Cold");

SceneNode::SceneNode(std::string name) : cold_(std::make_unique<Cold>()) { cold_->name_ = std::move(name); }

SceneNode::~SceneNode() {
  // Components, then children, go while the rest of the node (its name too) still stands.
  cold_->components_.clear();
  cold_->children_.clear();
}

bool SceneNode::IsDestroyRequested() const { return destroyRequested_; }

SceneNode& SceneNode::CreateChild(std::string name) {
  auto child = std::make_unique<SceneNode>(std::move(name));
  SceneNode& ref = *child;
  AdoptChild(std::move(child));
  return ref;
}

// Takes the first child that matches each part and does not backtrack: with two children named
// "Arm", "Arm/Hand" looks only in the first. An empty path returns this node.
SceneNode* SceneNode::Find(std::string_view path) const {
  const SceneNode* node = this;
  while (!path.empty() && node) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneNode* next = nullptr;
    for (const auto& ch : node->cold_->children_)
      if (ch->cold_->name_ == part) {
        next = ch.get();
        break;
      }
    node = next;
  }
  return const_cast<SceneNode*>(node);
}

// Passes ownership to the caller, who must place or drop the node. Its scene pointer and activity
// stay as they were. A node without a parent must be in a scene, since it is then looked up among
// the roots.
std::unique_ptr<SceneNode> SceneNode::DetachFromParent() {
  auto& list = cold_->parent_ ? cold_->parent_->cold_->children_ : cold_->scene_->roots_;
  // From the back: a scene tears down its roots last first, so each is found at once.
  auto rit = std::find_if(list.rbegin(), list.rend(), [this](const auto& p) { return p.get() == this; });
  assert(rit != list.rend() && "node missing from its parent's children");
  // The base of a reverse iterator lies one element past it, hence the step first: for the last of
  // 3 children this gives begin() + 2.
  auto it = std::next(rit).base();
  std::unique_ptr<SceneNode> self = std::move(*it);
  list.erase(it);
  cold_->parent_ = nullptr;
  return self;
}

void SceneNode::AdoptChild(std::unique_ptr<SceneNode> child, int index) {
  child->cold_->parent_ = this;
  // An index out of range appends; with 3 children, index 3 is already the end.
  auto pos = index < 0 || index > ChildCount() ? cold_->children_.end() : cold_->children_.begin() + index;
  SceneNode& ref = **cold_->children_.insert(pos, std::move(child));
  ref.MarkDirty();
  // Must come before RefreshActive, which treats a node without a scene as inactive and walks
  // children with the scene's help.
  if (ref.cold_->scene_ != cold_->scene_) ref.SetSceneRecursive(cold_->scene_);
  if (cold_->scene_) cold_->scene_->OnStructureChanged();
  ref.RefreshActive();
}

void SceneNode::SetSceneRecursive(Scene* scene) {
  cold_->scene_ = scene;
  for (auto& ch : cold_->children_) ch->SetSceneRecursive(scene);
}

void SceneNode::SetParent(SceneNode* parent, bool worldPositionStays) {
  if (parent == cold_->parent_) return;
  // IsChildOf starts at the parent and so does not count the node itself, which needs its own
  // test.
  const bool cycle = parent && (parent == this || parent->IsChildOf(*this));
  assert(!cycle && "SetParent would put a node under itself");
  if (cycle) return;
  if (!cold_->parent_ && !cold_->scene_) return;  // a template root has nowhere else to go
  // Read before detaching, while the old ancestors still define the pose. Scale is not saved: the
  // local scale stays and the world scale follows the new parent.
  Vec3 p = Position();
  Quat q = Rotation();
  std::unique_ptr<SceneNode> self = DetachFromParent();
  if (parent) {
    parent->AdoptChild(std::move(self));
  } else {
    // Still set here, because detaching leaves the scene pointer alone.
    Scene* scene = cold_->scene_;
    scene->roots_.push_back(std::move(self));
    scene->OnStructureChanged();
    MarkDirty();
    RefreshActive();
  }
  if (worldPositionStays) SetPositionAndRotation(p, q);
}

int SceneNode::SiblingIndex() const {
  // A node with neither parent nor scene searches its own children, does not find itself and gets
  // 0.
  const auto& list = cold_->parent_  ? cold_->parent_->cold_->children_
                     : cold_->scene_ ? cold_->scene_->roots_
                                     : cold_->children_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

SceneNode& SceneNode::Root() {
  SceneNode* n = this;
  while (n->cold_->parent_) n = n->cold_->parent_;
  return *n;
}

bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
  for (const SceneNode* n = cold_->parent_; n; n = n->cold_->parent_)
    if (n == &ancestor) return true;
  return false;
}

std::string SceneNode::Path() const {
  return cold_->parent_ ? cold_->parent_->Path() + "/" + cold_->name_ : cold_->name_;
}

bool SceneNode::ActiveInHierarchyOrTemplate() const {
  // Outside a scene activeInHierarchy_ says nothing about the template's switches, so the answer
  // comes from activeSelf_ up the parent chain.
  if (cold_->scene_) return activeInHierarchy_;
  return activeSelf_ && (!cold_->parent_ || cold_->parent_->ActiveInHierarchyOrTemplate());
}

void SceneNode::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void SceneNode::RefreshActive() {
  // Reads the parent's stored state, so a parent has to be settled before its children.
  const bool should = cold_->scene_ && activeSelf_ && (!cold_->parent_ || cold_->parent_->activeInHierarchy_);
  // While a loaded scene wakes, its nodes know they are active before their hooks ran: a
  // node moved then is walked even though its state stays the same.
  if (should == activeInHierarchy_ && !(should && cold_->scene_->waking_)) return;
  // Stored before the hooks run, because Wake and the children's RefreshActive read it.
  activeInHierarchy_ = should;
  ApplyActivity();
}

void SceneNode::ApplyActivity() {
  // Hooks may add components (they are appended, so walk by index) and move nodes in or out
  // of this one: walk the children this node had on entry, each while it is still ours.
  for (std::size_t i = 0; i < cold_->components_.size(); ++i) {
    Component& c = *cold_->components_[i];
    // Read again for each component, since a hook may have called SetActive: if the first OnEnable
    // switches the node off, the rest take the other branch.
    if (activeInHierarchy_) {
      c.Wake();
    } else {
      // Ends the routines even if the node is active again before the scheduler's next pass, which
      // would otherwise notice nothing.
      c.StopAllRoutines();
      c.Disable();
    }
  }
  cold_->scene_->ForEachChildSnapshot(*this, [](SceneNode& child) { child.RefreshActive(); });
}

void SceneNode::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Needed before Wake, which gives up on a component without a node.
  c.node_ = this;
  cold_->components_.push_back(std::move(component));
  // Outside a scene no hook runs yet; the component wakes once its node is active in one.
  if (!cold_->scene_) return;
  cold_->scene_->OnStructureChanged();
  c.Wake();
}

// Transform.

void SceneNode::MarkDirty() const {
  // A dirty node's descendants are all dirty already.
  if (worldDirty_) return;
  worldDirty_ = true;
  changed_ = true;
  for (const auto& ch : cold_->children_) ch->MarkDirty();
}

void SceneNode::UpdateWorld() const {
  if (!worldDirty_) return;
  if (cold_->parent_) {
    // Cleaning the parent first keeps a clean node's ancestors clean, which the early return in
    // MarkDirty relies on.
    cold_->parent_->UpdateWorld();
    cold_->worldRotation_ = cold_->parent_->cold_->worldRotation_ * localRotation_;
    // Multiplied axis by axis, so a rotated child under uneven scale is not sheared.
    cold_->worldScale_ = Vec3::Scale(cold_->parent_->cold_->worldScale_, cold_->localScale_);
    // With an unrotated parent at x = 10 and scale 2, a local x of 1 lands at 10 + 2 * 1 = 12.
    cold_->worldPosition_ =
        cold_->parent_->cold_->worldPosition_ +
        cold_->parent_->cold_->worldRotation_ * Vec3::Scale(cold_->parent_->cold_->worldScale_, localPosition_);
  } else {
    cold_->worldRotation_ = localRotation_;
    cold_->worldScale_ = cold_->localScale_;
    cold_->worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
}

void SceneNode::ClearChanged() {
  // The node has to be clean first: MarkDirty returns early on a dirty one, so the next move would
  // not set changed_ again.
  UpdateWorld();
  changed_ = false;
}

void SceneNode::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void SceneNode::SetLocalRotation(Quat q) {
  // Keeps repeated products, such as those of Rotate, from drifting off unit length.
  localRotation_ = q.Normalized();
  MarkDirty();
}

void SceneNode::SetLocalScale(Vec3 s) {
  cold_->localScale_ = s;
  MarkDirty();
}

Vec3 SceneNode::Position() const {
  UpdateWorld();
  return cold_->worldPosition_;
}

Quat SceneNode::Rotation() const {
  UpdateWorld();
  return cold_->worldRotation_;
}

Vec3 SceneNode::LossyScale() const {
  UpdateWorld();
  return cold_->worldScale_;
}

void SceneNode::SetPosition(Vec3 p) { SetLocalPosition(cold_->parent_ ? cold_->parent_->InverseTransformPoint(p) : p); }

void SceneNode::SetRotation(Quat q) {
  // World rotation is parent * local, so local is the parent's inverse * world.
  SetLocalRotation(cold_->parent_ ? Quat::Inverse(cold_->parent_->Rotation()) * q : q);
}

void SceneNode::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void SceneNode::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void SceneNode::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void SceneNode::Rotate(Vec3 eulerDeg, Space space) {
  Quat r = Quat::Euler(eulerDeg);
  // Multiplying on the right turns about the node's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

Vec3 SceneNode::TransformPoint(Vec3 local) const {
  UpdateWorld();
  return cold_->worldPosition_ + cold_->worldRotation_ * Vec3::Scale(cold_->worldScale_, local);
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
  UpdateWorld();
  // Undoes TransformPoint in reverse order: position, rotation, scale. For a node at x = 10 with
  // scale 2, world 12 becomes (12 - 10) / 2 = 1. An axis of zero scale gives 0.
  return Vec3::Scale(SafeInverseScale(cold_->worldScale_),
                     Quat::Inverse(cold_->worldRotation_) * (world - cold_->worldPosition_));
}

void Destroy(SceneNode* node) {
  if (!node || node->IsDestroyRequested()) return;
  // The scene marks the whole subtree now and frees it in FlushDestroys; a node outside a scene is
  // left untouched.
  if (Scene* scene = node->GetScene()) scene->RequestDestroy(*node);
}

}  // namespace rg
