#include "platform/widgets/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/GridLayout.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace rg {

namespace {

// Works depth first and asks the children before the node's own graphics, because children draw
// over their parent. An inactive node hides its whole subtree. The result is the node that holds
// the hit graphic.
SceneNode* HitTest(SceneNode& node, Vec2 p) {
  if (!node.ActiveInHierarchy()) return nullptr;
  // Later children draw above earlier ones, so they are hit first.
  for (int i = node.ChildCount() - 1; i >= 0; --i)
    if (SceneNode* hit = HitTest(*node.Child(i), p)) return hit;
  for (auto* g : node.GetComponents<Graphic>()) {
    if (!g->Enabled() || !g->raycastTarget) continue;
    // An image decides by its own Covers test, while other graphics count over their whole
    // rectangle.
    if (auto* image = dynamic_cast<Image*>(g)) {
      if (image->Covers(p)) return &node;
    } else if (auto* rect = g->Rect(); rect && rect->WorldRect().Contains(p)) {
      return &node;
    }
  }
  return nullptr;
}

// The draw of one widget, `scale` pixels per canvas unit; false for a label with nothing to show.
bool DrawOf(const Graphic& g, const RectTransform& rect, float scale, UiDraw& d) {
  const Rect r = rect.WorldRect();
  d.rect = {r.min * scale, r.max * scale};
  if (auto* text = dynamic_cast<const Text*>(&g)) {
    d.runs = text->Runs();
    // A label with nothing to show draws nothing, not the flat box of a widget without text.
    if (d.runs.empty()) return false;
    // The glyphs shrink and grow with the node, as its rectangle does (a pulsing banner).
    const Vec3 nodeScale = text->Node().LossyScale();
    d.text.sizePx = text->fontSize * scale * std::min(std::abs(nodeScale.x), std::abs(nodeScale.y));
    d.text.alignment = text->alignment;
    return true;
  }
  d.color = g.color;
  if (auto* image = dynamic_cast<const Image*>(&g)) {
    d.texture = image->texture;
    if (image->shape == ImageShape::Ellipse) d.shape = UiShape::Ellipse;
  }
  return true;
}

void Collect(const SceneNode& node, float scale, std::vector<UiDraw>& out) {
  if (!node.ActiveInHierarchy()) return;
  for (auto* g : node.GetComponents<Graphic>()) {
    RectTransform* rect = g->Rect();
    if (!g->Enabled() || !rect) continue;
    UiDraw d;
    if (DrawOf(*g, *rect, scale, d)) out.push_back(std::move(d));
  }
  for (const auto& child : node.Children()) Collect(*child, scale, out);
}

}  // namespace

void Canvas::SetScreenSize(Vec2 pixels) { screen_->pixels = pixels; }
Vec2 Canvas::ScreenSize() { return screen_->pixels; }

float Canvas::ScaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const Vec2 screen = screen_->pixels;
  return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

Vec2 Canvas::Size() const {
  float s = ScaleFactor();
  return s > 0 ? screen_->pixels / s : referenceResolution;
}

void Canvas::Awake() {
  Vec2 half = Size() * 0.5f;
  Node().SetPosition({half.x, half.y, 0});
}

void Canvas::OnEnable() {
  if (Scene* scene = GetScene()) scene->System<EventSystem>().AddUiRaycaster(RefAs<IUiRaycaster>(this));
}

void Canvas::OnDisable() {
  if (Scene* scene = GetScene())
    if (auto* events = scene->FindSystem<EventSystem>()) events->RemoveUiRaycaster(this);
}

void Canvas::LateUpdate() {
  RefreshWidgets();
  // A pass may change what the next one reads (a grid sizes its cells, then their content
  // follows the new size): pass again while it does, a few times at most per frame.
  constexpr int kMaxPasses = 4;
  std::uint64_t inputs = LayoutInputs();
  // The flag forces the first pass, whatever the hash. The hash stored is the one from before the
  // pass, so a pass that alters its own inputs leads to another; if the last one still does, the
  // next frame carries on.
  for (int pass = 0; pass < kMaxPasses && !(laidOut_ && inputs == laidOutInputs_); ++pass) {
    Layout();
    laidOutInputs_ = inputs;
    laidOut_ = true;
    inputs = LayoutInputs();
  }
}

void Canvas::RefreshWidgets() {
  Scene* scene = GetScene();
  const std::uint64_t version = scene ? scene->StructureVersion() : 0;
  // The starting value of widgetsVersion_ is the largest number, so the first call collects the
  // widgets even without a scene, where the version is 0.
  if (version == widgetsVersion_) return;
  widgetsVersion_ = version;
  rects_.clear();
  grids_.clear();
  Node().CollectInChildren(rects_, true);
  Node().CollectInChildren(grids_, true);
}

std::uint64_t Canvas::LayoutInputs() const {
  // A word-wise FNV-1a over the values the pass reads: a change anywhere changes the number.
  // Widgets that are switched off count only by that, since the pass skips them.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t word) { h = (h ^ word) * 1099511628211ull; };
  // The floats' bits (memcpy: the browser build's libc++ has no std::bit_cast).
  auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  auto vec = [&mix, &bits](Vec2 v) { mix(bits(v.x) | std::uint64_t{bits(v.y)} << 32); };
  vec(screen_->pixels);
  vec(referenceResolution);
  mix(widgetsVersion_);
  for (const RectTransform* rect : rects_) {
    const SceneNode& node = rect->Node();
    mix(node.ActiveSelf() | (node.ActiveInHierarchy() << 1));
    if (!node.ActiveInHierarchy()) continue;
    vec(rect->anchorMin);
    vec(rect->anchorMax);
    vec(rect->pivot);
    vec(rect->sizeDelta);
  }
  for (const GridLayout* grid : grids_) {
    mix(grid->Enabled());
    if (!grid->Enabled() || !grid->Node().ActiveInHierarchy()) continue;
    vec(grid->cellSize);
    vec(grid->spacing);
    const RectOffset& p = grid->padding;
    mix(std::uint64_t{static_cast<std::uint32_t>(p.left)} | std::uint64_t{static_cast<std::uint32_t>(p.right)} << 32);
    mix(std::uint64_t{static_cast<std::uint32_t>(p.top)} | std::uint64_t{static_cast<std::uint32_t>(p.bottom)} << 32);
  }
  return h;
}

// The order matters: the canvas node is centred, rectangles then take up their parents' size, and
// grids come last because their column count depends on their own width.
void Canvas::Layout() {
  RefreshWidgets();
  Vec2 half = Size() * 0.5f;
  Vec3 p = Node().Position();
  if (p.x != half.x || p.y != half.y) Node().SetPosition({half.x, half.y, p.z});
  for (auto* rect : rects_)
    if (rect->Node().ActiveInHierarchy()) rect->FollowParentSize();
  for (auto* grid : grids_)
    if (grid->Node().ActiveInHierarchy() && grid->Enabled()) grid->Rebuild();
}

SceneNode* Canvas::RaycastCanvas(Vec2 canvasPoint) const { return HitTest(Node(), canvasPoint); }

SceneNode* Canvas::RaycastUi(Vec2 screenPosition) {
  float s = ScaleFactor();
  // With no positive scale there is no canvas point to test, so nothing is hit.
  return s > 0 ? RaycastCanvas(screenPosition / s) : nullptr;
}

void Canvas::AppendUiDraws(std::vector<UiDraw>& out) const {
  if (IsActiveAndEnabled()) Collect(Node(), ScaleFactor(), out);
}

std::vector<Canvas*> Canvas::InDrawOrder(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (auto* c : scene.FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled()) canvases.push_back(c);
  // The stable sort keeps canvases of equal order in the order the scene found them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

}  // namespace rg
