#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/runtime/Time.h"

namespace rg {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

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
  ref.parent_ = nullptr;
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
  const std::size_t first = roots_.size();
  auto settle = [](auto&& self, SceneNode& n, bool parentActive) -> void {
    n.activeInHierarchy_ = parentActive && n.activeSelf_;
    for (auto& ch : n.children_) self(self, *ch, n.activeInHierarchy_);
  };
  for (auto& root : staged) {
    root->SetSceneRecursive(this);
    root->MarkDirty();
    settle(settle, *root, true);
    roots_.push_back(std::move(root));
  }
  OnStructureChanged();
  for (std::size_t i = first; i < roots_.size(); ++i) WakeTree(*roots_[i]);
}

void Scene::WakeTree(SceneNode& n) {
  // Hooks may switch nodes off or add components and children: re-check as we go.
  for (std::size_t i = 0; i < n.components_.size() && n.activeInHierarchy_; ++i) {
    Component& c = *n.components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      Guard(c, "Awake", [&] { c.Awake(); });
    }
    if (n.activeInHierarchy_ && c.enabled_ && !c.enableCalled_) {
      c.enableCalled_ = true;
      Guard(c, "OnEnable", [&] { c.OnEnable(); });
      if (!c.started_) QueueStart(c);
    }
  }
  for (std::size_t i = 0; i < n.children_.size(); ++i)
    if (n.children_[i]->activeInHierarchy_) WakeTree(*n.children_[i]);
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
  Log::Error(Log::Cat(what, " (in ", hook, " of ", c.TypeName(), " on '",
                      c.NodePtr() ? c.Node().Path() : "?", "')"));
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
  order_.clear();
  auto visit = [this](auto&& self, SceneNode& n) -> void {
    for (auto& c : n.components_) order_.push_back(c.get());
    for (auto& ch : n.children_) self(self, *ch);
  };
  for (auto& r : roots_) visit(visit, *r);
  orderDirty_ = false;
}

void Scene::RunPhase(Phase phase) {
  if (orderDirty_) RebuildOrder();
  // Components added during the walk join at the next phase; none is freed within a frame.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = order_[i];
    if (!c->enabled_ || !c->started_ || c->destroyRequested_) continue;
    SceneNode* node = c->node_;
    if (!node->activeInHierarchy_ || node->destroyRequested_) continue;
    switch (phase) {
      case Phase::Fixed:
        if (c->wantsFixedUpdate_) Guard(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        break;
      case Phase::Update:
        if (c->wantsUpdate_) Guard(*c, "Update", [c] { c->Update(); });
        break;
      case Phase::Late:
        if (c->wantsLateUpdate_) Guard(*c, "LateUpdate", [c] { c->LateUpdate(); });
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

void Scene::RunUpdate() { RunPhase(Phase::Update); }

void Scene::RunRoutines() { routines_.ResumeDue(); }

void Scene::RunLateUpdate() {
  RunPhase(Phase::Late);
  for (auto& s : systems_) s.system->AfterLateUpdate(*this);
}

void Scene::RunRender() {
  for (auto& s : systems_) s.system->Render(*this);
}

void Scene::SortSystems() {
  std::stable_sort(systems_.begin(), systems_.end(), [](const SystemEntry& a, const SystemEntry& b) {
    return a.system->Order() < b.system->Order();
  });
}

void Scene::RequestDestroy(SceneNode& node) {
  if (node.destroyRequested_) return;
  auto mark = [](auto&& self, SceneNode& n) -> void {
    n.destroyRequested_ = true;
    for (auto& ch : n.children_) self(self, *ch);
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
  ++c.routineEpoch_;
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  auto& list = c.node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  std::unique_ptr<Component> doomed = std::move(*it);
  list.erase(it);
  OnStructureChanged();
}

void Scene::DestroyNow(SceneNode& node) {
  node.SetActive(false);  // OnDisable throughout the subtree, routines end
  auto farewell = [](auto&& self, SceneNode& n) -> void {
    for (auto& c : n.components_)
      if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& ch : n.children_) self(self, *ch);
  };
  farewell(farewell, node);
  std::unique_ptr<SceneNode> doomed = node.DetachFromParent();
  OnStructureChanged();
}

}  // namespace rg
