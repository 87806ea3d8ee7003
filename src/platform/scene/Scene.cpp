#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Time.h"

namespace rg {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

std::uint64_t Scene::NextStructureVersion() {
  static std::uint64_t last = 0;  // scenes are made and changed on one thread
  return ++last;
}

Scene::~Scene() {
  routines_.Clear();
  staged_.clear();  // never woken: no hooks to run
  // Components say goodbye while the systems they registered with still exist.
  while (!roots_.empty()) DestroyNow(*roots_.back());
  systems_.clear();
}

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
  return AddRoot(std::make_unique<SceneNode>(std::move(name)), parent);
}

SceneNode& Scene::AddRoot(std::unique_ptr<SceneNode> node, SceneNode* parent) {
  SceneNode& ref = *node;
  if (parent) {
    parent->AdoptChild(std::move(node));
    return ref;
  }
  ref.cold_->parent_ = nullptr;
  roots_.push_back(std::move(node));
  ref.SetSceneRecursive(this);
  ref.MarkDirty();
  OnStructureChanged();
  ref.RefreshActive();
  return ref;
}

void Scene::WakeStaged() {
  auto staged = std::move(staged_);
  staged_.clear();
  auto settle = [](auto&& self, SceneNode& n, bool parentActive) -> void {
    n.activeInHierarchy_ = parentActive && n.activeSelf_;
    for (auto& ch : n.cold_->children_) self(self, *ch, n.activeInHierarchy_);
  };
  std::vector<SceneNode*> woken;
  for (auto& root : staged) {
    root->SetSceneRecursive(this);
    root->MarkDirty();
    settle(settle, *root, true);
    woken.push_back(root.get());
    roots_.push_back(std::move(root));
  }
  OnStructureChanged();
  // Hooks may move nodes anywhere, even under a node already woken: walks during the wake
  // wake whatever they meet, and waking twice does nothing.
  ++waking_;
  for (SceneNode* root : woken)
    if (root->activeInHierarchy_) root->ApplyActivity();
  --waking_;
}

SceneNode* Scene::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->Name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneNode* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

void Scene::ReportException(Component& c, const char* hook, const char* what) {
  Log::Error(Log::Cat(what, " (in ", hook, " of ", c.TypeName(), " on '", c.NodePtr() ? c.Node().Path() : "?", "')"));
}

void Scene::RunStarts() {
  // Components started here may create others; those start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_ || !c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
    c->started_ = true;
    Guard(*c, "Start", [&] { c->Start(); });
  }
  pendingStart_.clear();
}

void Scene::RebuildOrder() {
  fixedOrder_.clear();
  updateOrder_.clear();
  lateOrder_.clear();
  auto visit = [this](auto&& self, SceneNode& n) -> void {
    for (auto& c : n.cold_->components_) {
      if (c->wantsFixedUpdate_) fixedOrder_.push_back(c.get());
      if (c->wantsUpdate_) updateOrder_.push_back(c.get());
      if (c->wantsLateUpdate_) lateOrder_.push_back(c.get());
    }
    for (auto& ch : n.cold_->children_) self(self, *ch);
  };
  for (auto& r : roots_) visit(visit, *r);
  orderDirty_ = false;
}

namespace {
// How far ahead a long walk fetches (a node's distance; its component's is twice that), and
// the list length from which it does.
constexpr std::size_t kFetchAhead = 32;
constexpr std::size_t kFetchAheadFrom = 32768;
}  // namespace

void Scene::RunPhase(Phase phase, bool paused) {
  if (orderDirty_) RebuildOrder();
  const std::vector<Component*>& order = phase == Phase::Fixed    ? fixedOrder_
                                         : phase == Phase::Update ? updateOrder_
                                                                  : lateOrder_;
  // Components added during the walk join at the next phase; none is freed within a frame.
  const std::size_t n = order.size();
  // A list that outgrows a core's cache streams from memory: fetch the components and their
  // nodes ahead of the walk, also across the page boundaries where the hardware stops.
  const std::size_t fetchUntil = n > kFetchAheadFrom ? n - 2 * kFetchAhead : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < fetchUntil) {
      __builtin_prefetch(order[i + 2 * kFetchAhead]);
      __builtin_prefetch(order[i + kFetchAhead]->node_);
    }
    Component* c = order[i];
    if (!c->enabled_ || !c->started_ || c->destroyRequested_ || (paused && !c->runsWhilePaused_)) continue;
    SceneNode* node = c->node_;
    if (!node->activeInHierarchy_ || node->destroyRequested_) continue;
    // A hook left to the base version drops out of its phase's list at the next rebuild.
    switch (phase) {
      case Phase::Fixed:
        Guard(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        if (!c->wantsFixedUpdate_) orderDirty_ = true;
        break;
      case Phase::Update:
        Guard(*c, "Update", [c] { c->Update(); });
        if (!c->wantsUpdate_) orderDirty_ = true;
        break;
      case Phase::Late:
        Guard(*c, "LateUpdate", [c] { c->LateUpdate(); });
        if (!c->wantsLateUpdate_) orderDirty_ = true;
        break;
    }
  }
}

void Scene::RunFixedUpdate(float dt) {
  RunPhase(Phase::Fixed);
  for (auto& s : systems_) s.system->FixedStep(*this, dt);
}

void Scene::RunBeforeUpdate() {
  for (auto& s : systems_) s.system->BeforeUpdate(*this);
}

void Scene::RunUpdate(bool paused) { RunPhase(Phase::Update, paused); }

void Scene::RunRoutines() { routines_.ResumeDue(); }

void Scene::RunLateUpdate(bool paused) {
  RunPhase(Phase::Late, paused);
  // The systems' work after the updates (the arm's solver, painting) is the game's.
  if (paused) return;
  for (auto& s : systems_) s.system->AfterLateUpdate(*this);
}

void Scene::BroadcastPause(bool paused) {
  // Hooks may switch nodes and components on and off: walk children from snapshots, and
  // components by index (those added during the walk hear it too when they are active).
  auto tell = [this, paused](auto&& self, SceneNode& node) -> void {
    if (!node.activeInHierarchy_ || node.destroyRequested_) return;
    for (std::size_t i = 0; i < node.cold_->components_.size(); ++i) {
      Component& c = *node.cold_->components_[i];
      if (c.enableCalled_ && !c.destroyRequested_) Guard(c, "OnPause", [&] { c.OnPause(paused); });
    }
    ForEachChildSnapshot(node, [&](SceneNode& child) { self(self, child); });
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) tell(tell, *roots_[i]);
}

void Scene::RunRender() {
  for (auto& s : systems_) s.system->Render(*this);
}

void Scene::SortSystems() {
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const SystemEntry& a, const SystemEntry& b) { return a.system->Order() < b.system->Order(); });
}

void Scene::RequestDestroy(SceneNode& node) {
  if (node.destroyRequested_) return;
  auto mark = [](auto&& self, SceneNode& n) -> void {
    n.destroyRequested_ = true;
    for (auto& ch : n.cold_->children_) self(self, *ch);
  };
  mark(mark, node);
  destroyNodes_.push_back(Ref<SceneNode>(&node));
}

void Scene::RequestDestroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  destroyComponents_.push_back(Ref<Component>(&component));
}

void Scene::FlushDestroys() {
  // OnDestroy hooks may request more destroys: keep going until none are left.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : components)
      if (Component* p = c.get()) DestroyNow(*p);
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& n : nodes)
      if (SceneNode* p = n.get()) DestroyNow(*p);
  }
}

void Scene::DestroyNow(Component& c) {
  c.StopAllRoutines();
  c.Disable();
  if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  auto& list = c.node_->cold_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  std::unique_ptr<Component> doomed = std::move(*it);
  list.erase(it);
  OnStructureChanged();
}

void Scene::DestroyNow(SceneNode& node) {
  node.SetActive(false);  // OnDisable throughout the subtree, routines end
  SayGoodbye(node);
  std::unique_ptr<SceneNode> doomed = node.DetachFromParent();
  OnStructureChanged();
}

void Scene::SayGoodbye(SceneNode& node) {
  // OnDestroy may add components to its dying node (by index: they are appended, and never
  // woke, so they get no farewell) or move children out (walked from a snapshot).
  for (std::size_t i = 0; i < node.cold_->components_.size(); ++i) {
    Component& c = *node.cold_->components_[i];
    if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  ForEachChildSnapshot(node, [this](SceneNode& child) { SayGoodbye(child); });
}

}  // namespace rg
