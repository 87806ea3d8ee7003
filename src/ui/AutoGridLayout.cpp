/*
 * Derives the cell size from the child count and the rectangle, replacing the cellSize the base
 * class holds.
 */
#include "ui/AutoGridLayout.h"

#include "platform/scene/SceneNode.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

void AutoGridLayout::CalculateLayoutInputHorizontal() {
  GridLayout::CalculateLayoutInputHorizontal();
  int n = Node().ChildCount();
  int columns = 0;
  int rows = 0;
  if (m_IsColumn) {
    // A count below 2 means 1, so the division that follows never meets zero.
    columns = m_Column < 2 ? 1 : m_Column;
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    rows = (n + columns - 1) / columns;
  } else {
    rows = m_Row < 2 ? 1 : m_Row;
    columns = (n + rows - 1) / rows;
  }
  // Without children there is nothing to fit: the cells keep their size.
  if (columns == 0 || rows == 0) return;
  RectTransform* rect = Rect();
  if (!rect) return;
  Vec2 size = rect->Size();
  // Width 320, spacing 10 and no padding give 3 columns (320 - 20) / 3 = 100 each.
  float width = (size.x - (columns - 1) * spacing.x - static_cast<float>(padding.left + padding.right)) /
                static_cast<float>(columns);
  float height =
      (size.y - (rows - 1) * spacing.y - static_cast<float>(padding.top + padding.bottom)) / static_cast<float>(rows);
  cellSize = {width, height};
}

}  // namespace rg
