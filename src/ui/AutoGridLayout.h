#pragma once
#include "platform/widgets/GridLayout.h"

namespace rg {

/// A grid whose cells are sized so that its children, all of them, fill its rectangle in a
/// fixed number of columns (or rows).
class AutoGridLayout : public GridLayout {
 public:
  /// The grid's own input first, then the cell size from the child count.
  void CalculateLayoutInputHorizontal() override;

  void SetColumn(int column) { m_Column = column; }
  void SetRow(int row) { m_Row = row; }

  bool m_IsColumn = false;
  int m_Column = 1;
  int m_Row = 1;
};

}  // namespace rg
