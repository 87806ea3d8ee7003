/*
 * Turns the frame's touches into pointer callbacks on scene nodes. BeforeUpdate drives it: a new
 * touch goes through Raycast, HandlerNode climbs from the hit to a node that listens, and that
 * node is stored with the touch in presses_. Later frames look the touch up there instead of
 * hit-testing again, so a drag stays with its node after the finger has left it. A release is
 * hit-tested once more, only to fill in the event and decide whether it is a click.
 */
#include "platform/widgets/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

// A disabled handler does not count, so a press on its node passes on to the nearest ancestor with
// an enabled one.
bool TakesPointerEvents(const Component& c) {
  return c.IsActiveAndEnabled() &&
         (dynamic_cast<const IPointerDownHandler*>(&c) || dynamic_cast<const IPointerUpHandler*>(&c) ||
          dynamic_cast<const IDragHandler*>(&c) || dynamic_cast<const IPointerClickHandler*>(&c));
}

// The hit node or its nearest ancestor with a component that takes pointer events.
SceneNode* HandlerNode(SceneNode* hit) {
  for (SceneNode* n = hit; n; n = n->Parent())
    for (const auto& c : n->Components())
      if (TakesPointerEvents(*c)) return n;
  return nullptr;
}

// Calls `fn` on every enabled component of `node` that implements `I`.
template <class I, class Fn>
void Send(SceneNode& node, const char* hook, Fn&& fn) {
  // Targets are gathered before any call, so a handler that adds components does not disturb the
  // loop over the node's list. The enabled state is read again just before each call, which lets
  // one handler switch off a later one.
  std::vector<Component*> targets;
  for (const auto& c : node.Components())
    if (dynamic_cast<I*>(c.get())) targets.push_back(c.get());
  for (Component* c : targets) {
    if (!c->IsActiveAndEnabled()) continue;
    Scene::Guard(*c, hook, [&] { fn(*dynamic_cast<I*>(c)); });
  }
}

// The nearest collider along the ray whose node (or an ancestor) takes pointer events.
bool PhysicsRaycast(Scene& scene, const Ray& ray, float maxDistance, WorldHit& out) {
  PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
  if (!world) return false;
  for (const RaycastHit& hit : world->RaycastAll(ray, maxDistance, Layers::kAll, QueryTriggers::Collide)) {
    SceneNode* node = hit.Node();
    if (!HandlerNode(node)) continue;
    // Reports the collider's own node, not the ancestor that listens; BeforeUpdate climbs to that
    // one itself.
    out = {node, hit.point, hit.distance};
    return true;
  }
  return false;
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene), worldRaycast_(PhysicsRaycast) {}

// Adding a raycaster again gives it a new serial, which moves it above others of the same sort
// order.
void EventSystem::AddUiRaycaster(Ref<IUiRaycaster> raycaster) {
  if (!raycaster) return;
  RemoveUiRaycaster(raycaster.get());
  uiRaycasters_.push_back({raycaster, nextSerial_++});
}

void EventSystem::RemoveUiRaycaster(const IUiRaycaster* raycaster) {
  std::erase_if(uiRaycasters_, [&](const UiEntry& e) { return !e.raycaster || e.raycaster.get() == raycaster; });
}

void EventSystem::SetWorldRaycast(WorldRaycast raycast) { worldRaycast_ = std::move(raycast); }

EventSystem::Hit EventSystem::Raycast(Vec2 screenPosition) {
  // Entries whose raycaster is gone must go first, because the sort below dereferences each one.
  std::erase_if(uiRaycasters_, [](const UiEntry& e) { return !e.raycaster; });
  // Topmost first: higher order, then the one added later among equals.
  std::vector<UiEntry> order = uiRaycasters_;
  // With sort orders 0, 5 and 5 added in that sequence, the third is asked first, then the second,
  // then the first.
  std::sort(order.begin(), order.end(), [](const UiEntry& a, const UiEntry& b) {
    int oa = a.raycaster->SortOrder(), ob = b.raycaster->SortOrder();
    return oa != ob ? oa > ob : a.serial > b.serial;
  });
  // The first UI hit ends the search even if nothing there listens, so such a widget still blocks
  // the 3D scene behind it.
  for (const auto& e : order)
    if (SceneNode* n = e.raycaster->RaycastUi(screenPosition)) return {n, false, {}};

  if (!worldRaycast_) return {};
  Camera* camera = Camera::Main(scene_);
  if (!camera) return {};
  WorldHit hit;
  const float reach = camera->farClipPlane - camera->nearClipPlane;
  if (!worldRaycast_(scene_, camera->ScreenPointToRay(screenPosition), reach, hit) || !hit.node) return {};
  return {hit.node, true, hit.point};
}

// The result points into presses_, so it is valid only until a press is added or erased.
EventSystem::Press* EventSystem::FindPress(int pointerId) {
  for (auto& p : presses_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

SceneNode* EventSystem::PressTarget(int pointerId) const {
  for (const auto& p : presses_)
    if (p.pointerId == pointerId) return p.target.get();
  return nullptr;
}

void EventSystem::BeforeUpdate(Scene&) {
  // Presses whose touch is gone (input reset) end without events.
  std::erase_if(presses_, [](const Press& p) { return !Input::FindTouch(p.pointerId); });

  // Handlers may queue input; the frame's touches do not change while they run.
  touches_.assign(Input::Touches().begin(), Input::Touches().end());
  for (const Touch& t : touches_) {
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.delta;
    e.pressPosition = t.pressPosition;

    if (t.phase == TouchPhase::Began) {
      Hit hit = Raycast(t.position);
      SceneNode* target = HandlerNode(hit.node);
      // Without a listener no press is stored, so the later drags and release of this touch are
      // ignored too.
      if (!target) continue;
      presses_.push_back({t.fingerId, Ref<SceneNode>(target), t.position});
      e.pressTarget = target;
      e.hitWorld = hit.world;
      e.worldPosition = hit.point;
      Send<IPointerDownHandler>(*target, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
      continue;
    }

    Press* press = FindPress(t.fingerId);
    if (!press) continue;
    SceneNode* target = press->target.get();
    e.pressTarget = target;
    e.pressPosition = press->pressPosition;
    // A touch that moves in its last frame gets this drag before its release.
    if (target && t.delta.SqrMagnitude() > 0.0f)
      Send<IDragHandler>(*target, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
    if (t.phase != TouchPhase::Ended) continue;

    // The press is dropped before the handlers run, so PressTarget already returns null for this
    // pointer inside OnPointerUp and OnPointerClick.
    std::erase_if(presses_, [&](const Press& p) { return p.pointerId == t.fingerId; });
    if (!target) continue;
    Hit hit = Raycast(t.position);
    e.hitWorld = hit.world;
    e.worldPosition = hit.point;
    Send<IPointerUpHandler>(*target, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Both ends are compared after climbing to the listener: pressing a button's label and
    // releasing on its icon, both children without handlers, still clicks the button.
    if (HandlerNode(hit.node) == target)
      Send<IPointerClickHandler>(*target, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
}

}  // namespace rg
