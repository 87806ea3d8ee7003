/*
 * Derives a widget's size and rectangle from its parent on each call, and converts between the
 * node's local position and its anchored position. A size is found by climbing through parent
 * RectTransforms until a canvas or a node with neither. The parent size of the last layout is
 * stored, because FollowParentSize needs it to interpret the current local position.
 */
#include "platform/widgets/RectTransform.h"

#include "platform/scene/SceneNode.h"
#include "platform/widgets/Canvas.h"

namespace rg {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::Awake() {
  SetAnchoredPosition(anchoredPosition);
  laidOutParentSize_ = ParentSize();
}

Vec2 RectTransform::ParentSize() const {
  SceneNode* parent = Node().Parent();
  if (!parent) return {};
  if (auto* canvas = parent->GetComponent<Canvas>()) return canvas->Size();
  if (auto* rect = parent->GetComponent<RectTransform>()) return rect->Size();
  return {};
}

Vec2 RectTransform::ParentPivot() const {
  SceneNode* parent = Node().Parent();
  if (!parent || parent->GetComponent<Canvas>()) return {0.5f, 0.5f};
  if (auto* rect = parent->GetComponent<RectTransform>()) return rect->pivot;
  return {0.5f, 0.5f};
}

// With anchors 0 and 1 across a parent 400 wide, a sizeDelta of -20 gives a width of 380.
Vec2 RectTransform::Size() const { return Mul(ParentSize(), anchorMax - anchorMin) + sizeDelta; }

void RectTransform::SetSize(Vec2 size) { sizeDelta = size - Mul(ParentSize(), anchorMax - anchorMin); }

Rect RectTransform::LocalRect() const {
  Vec2 size = Size();
  Vec2 min = -Mul(pivot, size);
  return {min, min + size};
}

Rect RectTransform::WorldRect() const {
  Vec3 p = Node().Position();
  Vec3 s = Node().LossyScale();
  Rect local = LocalRect();
  Vec2 a{p.x + local.min.x * s.x, p.y + local.min.y * s.y};
  Vec2 b{p.x + local.max.x * s.x, p.y + local.max.y * s.y};
  // A negative scale swaps the corners, so they are sorted again to keep min below max.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Vec2 RectTransform::AnchorReference(Vec2 parentSize) const {
  Vec2 parentMin = -Mul(ParentPivot(), parentSize);
  Vec2 anchor = anchorMin + Mul(anchorMax - anchorMin, pivot);
  return parentMin + Mul(parentSize, anchor);
}

Vec2 RectTransform::AnchoredPosition() const {
  Vec3 p = Node().LocalPosition();
  return Vec2{p.x, p.y} - AnchorReference(ParentSize());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Vec2 p = AnchorReference(ParentSize()) + position;
  Node().SetLocalPosition({p.x, p.y, Node().LocalPosition().z});
}

void RectTransform::FollowParentSize() {
  Vec2 now = ParentSize();
  if (now == laidOutParentSize_) return;
  // The negative starting value means no parent size has been recorded yet, so there is nothing to
  // convert from.
  if (laidOutParentSize_.x >= 0) {
    Vec3 p = Node().LocalPosition();
    // The old size must be used here. With a centred parent pivot and right-edge anchors, local x
    // 190 in a width of 400 is -10 from the edge; at 600 it becomes 290.
    Vec2 anchored = Vec2{p.x, p.y} - AnchorReference(laidOutParentSize_);
    SetAnchoredPosition(anchored);
  }
  laidOutParentSize_ = now;
}

}  // namespace rg
