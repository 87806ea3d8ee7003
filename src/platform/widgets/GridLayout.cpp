/*
 * Arranges active child widgets in rows of equal cells by writing their anchors, sizes and local
 * positions. ColumnsThatFit is the shared basis: the horizontal pass takes a child's column from
 * it and the vertical pass its row, each counting children anew. Width, padding, cell width and
 * spacing must therefore stay the same between the two passes, or rows and columns no longer
 * match.
 */
#include "platform/widgets/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/RecordFields.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

namespace {

const RecordFields<RectOffset>& PaddingFields() {
  static const RecordFields<RectOffset> fields = RecordFields<RectOffset>("padding")
                                                     .Field("left", &RectOffset::left)
                                                     .Field("right", &RectOffset::right)
                                                     .Field("top", &RectOffset::top)
                                                     .Field("bottom", &RectOffset::bottom);
  return fields;
}

}  // namespace

bool FieldCodec<RectOffset>::Load(RectOffset& out, const Json& j, LoadContext& ctx, const std::string& path) {
  return PaddingFields().Load(out, j, ctx, path);
}

Json FieldCodec<RectOffset>::Dump(const RectOffset& p) { return PaddingFields().Dump(p); }

RectTransform* GridLayout::Rect() const { return Node().GetComponent<RectTransform>(); }

// Uses the same test as the placement loops, so inactive children and those without a rectangle
// take up no cell.
int GridLayout::ActiveChildCount() const {
  int n = 0;
  for (const auto& child : Node().Children())
    if (child->ActiveSelf() && child->GetComponent<RectTransform>()) ++n;
  return n;
}

int GridLayout::ColumnsThatFit() const {
  RectTransform* rect = Rect();
  float width = rect ? rect->Size().x : 0.0f;
  // The small allowance keeps a grid sized for exactly n cells from dropping to n - 1 on
  // rounding.
  float fit = (width - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x);
  return std::max(1, static_cast<int>(std::floor(fit)));
}

void GridLayout::CalculateLayoutInputHorizontal() {
  int n = ActiveChildCount();
  int columns = std::min(std::max(n, 1), ColumnsThatFit());
  preferredWidth_ = static_cast<float>(padding.Horizontal()) + columns * cellSize.x + (columns - 1) * spacing.x;
}

void GridLayout::CalculateLayoutInputVertical() {
  int n = ActiveChildCount();
  int columns = ColumnsThatFit();
  // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  int rows = n == 0 ? 0 : (n + columns - 1) / columns;
  preferredHeight_ = static_cast<float>(padding.Vertical()) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayout::SetLayoutHorizontal() {
  RectTransform* rect = Rect();
  if (!rect) return;
  int columns = ColumnsThatFit();
  Vec2 size = rect->Size();
  // Child positions are relative to this node's pivot, so the corner is too: a 320 by 200
  // rectangle with a centred pivot has it at (-160, 100).
  Vec2 topLeft{-rect->pivot.x * size.x, (1.0f - rect->pivot.y) * size.y};
  int index = 0;
  for (const auto& child : Node().Children()) {
    auto* cell = child->GetComponent<RectTransform>();
    if (!child->ActiveSelf() || !cell) continue;
    cell->anchorMin = cell->anchorMax = {0, 1};
    cell->sizeDelta = cellSize;
    int column = index % columns;
    // The cell's position is that of its pivot, hence the last term: from a left edge of -160, a
    // centred cell 100 wide in column 0 lands at -110.
    float x =
        topLeft.x + static_cast<float>(padding.left) + column * (cellSize.x + spacing.x) + cell->pivot.x * cellSize.x;
    Vec3 p = child->LocalPosition();
    // Only x is written here; y is left to the vertical pass.
    child->SetLocalPosition({x, p.y, p.z});
    ++index;
  }
}

void GridLayout::SetLayoutVertical() {
  RectTransform* rect = Rect();
  if (!rect) return;
  int columns = ColumnsThatFit();
  Vec2 size = rect->Size();
  float top = (1.0f - rect->pivot.y) * size.y;
  int index = 0;
  for (const auto& child : Node().Children()) {
    auto* cell = child->GetComponent<RectTransform>();
    if (!child->ActiveSelf() || !cell) continue;
    int row = index / columns;
    // Y grows upwards, so rows subtract: with top 100, no padding, cells 100 high and spacing 10,
    // a centred cell in row 1 sits at 100 - 110 - 50 = -60.
    float y =
        top - static_cast<float>(padding.top) - row * (cellSize.y + spacing.y) - (1.0f - cell->pivot.y) * cellSize.y;
    Vec3 p = child->LocalPosition();
    child->SetLocalPosition({p.x, y, p.z});
    ++index;
  }
}

// The horizontal input comes first because an override may change the cells there, and every later
// step reads them.
void GridLayout::Rebuild() {
  CalculateLayoutInputHorizontal();
  SetLayoutHorizontal();
  CalculateLayoutInputVertical();
  SetLayoutVertical();
}

}  // namespace rg
