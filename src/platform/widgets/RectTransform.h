#pragma once
#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace rg {

/// The rectangle of a widget node inside its parent's rectangle. The node's local position
/// places the pivot relative to the parent's pivot, so tweens that move or scale the node move
/// and scale the widget; anchors make the size follow the parent and keep the position
/// relative to an anchor point when the parent's size changes.
class RectTransform : public Component {
 public:
  /// Applies `anchoredPosition` to the node.
  void Awake() override;

  /// Width and height in the node's own units (before its scale).
  Vec2 Size() const;
  /// Sets the size, adjusting `sizeDelta` for the anchors.
  void SetSize(Vec2 size);
  /// The rectangle around the pivot, in the node's own units.
  Rect LocalRect() const;
  /// The rectangle in canvas units, from the node's world position and scale.
  Rect WorldRect() const;
  /// Pivot position relative to the anchor reference point in the parent.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  /// Keeps the anchored position when the parent's size has changed since the last call.
  void FollowParentSize();

  /// Size of the parent rectangle: its RectTransform, or the canvas it sits on.
  Vec2 ParentSize() const;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  /// Level data: the anchored position given to the node when the widget is created.
  Vec2 anchoredPosition;

 private:
  Vec2 AnchorReference(Vec2 parentSize) const;
  Vec2 ParentPivot() const;
  Vec2 laidOutParentSize_{-1, -1};
};

}  // namespace rg
