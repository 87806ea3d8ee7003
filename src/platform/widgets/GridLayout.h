#pragma once
#include "platform/codec/FieldCodec.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace rg {

class RectTransform;

/// Padding inside a layout's rectangle, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

template <>
struct FieldCodec<RectOffset> {
  static std::string Expected() { return "padding {\"left\", \"right\", \"top\", \"bottom\"} of integers"; }
  static bool Load(RectOffset& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const RectOffset& p);
};

/// Places the active child widgets of its node in a grid of equal cells, row by row from
/// the top-left corner, as many per row as fit the width. The canvas runs the layout pass
/// each frame: horizontal input, horizontal placement, vertical input, vertical placement.
class GridLayout : public Component {
 public:
  /// Computes the horizontal layout input (the preferred width); derived grids may change
  /// the cells here, before anything is placed.
  virtual void CalculateLayoutInputHorizontal();
  virtual void CalculateLayoutInputVertical();
  void SetLayoutHorizontal();
  void SetLayoutVertical();
  /// The whole pass, in the layout system's order.
  void Rebuild();

  /// Cells per row for the current width (at least 1).
  int ColumnsThatFit() const;
  /// The rectangle of the grid's own node, or null.
  RectTransform* Rect() const;

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  RectOffset padding;

 private:
  int ActiveChildCount() const;
  float preferredWidth_ = 0;
  float preferredHeight_ = 0;
};

}  // namespace rg
