/*
 * Checks that a level menu labels its buttons by their place in the hierarchy and loads the
 * matching scene, and that a grid shares its rectangle out in equal cells among its children. The
 * menu test builds its tree switched off, activates it, then reads the labels and clicks a button.
 * The grid tests share a helper that builds a canvas with a grid under it; they either ask for the
 * cell size directly or step a frame to see where the cells land.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "ui/AutoGridLayout.h"
#include "ui/ButtonMenuLevel.h"
#include "ui/ControllerMenuLevels.h"

namespace rg::test {
namespace {

class MenuAndGridTest : public EngineFixture {};

TEST_F(MenuAndGridTest, TheMenuNumbersItsButtonsInHierarchyOrderInactiveOnesIncluded) {
  std::vector<int> loaded;
  engine().SetSceneFactory(
      [&](int index) {
        loaded.push_back(index);
        return std::make_unique<Scene>("Loaded", index);
      },
      4);
  SceneNode& menu = Node("Menu");
  // Off while the tree is built, so the buttons and their text links are all in place when the
  // menu is activated and numbers them.
  menu.SetActive(false);
  std::vector<ButtonMenuLevel*> buttons;
  std::vector<Text*> numbers, names;
  for (int i = 0; i < 3; ++i) {
    // The second button sits one level deeper and is switched off.
    SceneNode& parent = i == 1 ? Node("Row", &menu) : menu;
    SceneNode& b = Node("Button" + std::to_string(i), &parent);
    if (i == 1) b.SetActive(false);
    b.AddComponent<Button>();
    auto& level = b.AddComponent<ButtonMenuLevel>();
    numbers.push_back(&Node("Num", &b).AddComponent<Text>());
    names.push_back(&Node("Name", &b).AddComponent<Text>());
    level.textNumLevel = numbers.back();
    level.textNameLevel = names.back();
    buttons.push_back(&level);
  }
  menu.AddComponent<ControllerMenuLevels>();
  menu.SetActive(true);

  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(numbers[static_cast<std::size_t>(i)]->GetText(), std::to_string(i + 1));
    EXPECT_EQ(names[static_cast<std::size_t>(i)]->GetText(), "Уровень " + std::to_string(i + 1));
  }
  Step();
  buttons[2]->Node().GetComponent<Button>()->Click();
  Step();
  // Labels count from 1 but build indices from 0: the third button reads 3 and loads scene 2.
  EXPECT_EQ(loaded, std::vector<int>{2});
}

/// A canvas-sized grid of `children` cells (`inactive` of them switched off).
class AutoGridLayoutTest : public EngineFixture {
 protected:
  AutoGridLayout& Grid(int children, int inactive = 0) {
    SceneNode& canvasNode = Node("Canvas");
    canvasNode.AddComponent<Canvas>();
    SceneNode& gridNode = Node("Grid", &canvasNode);
    auto& rect = gridNode.AddComponent<RectTransform>();
    rect.sizeDelta = {1000, 1200};
    auto& grid = gridNode.AddComponent<AutoGridLayout>();
    grid.spacing = {20, 30};
    // Left, right, top, bottom: the padding takes 40 off the width and 60 off the height.
    grid.padding = {10, 30, 40, 20};
    for (int i = 0; i < children; ++i) {
      SceneNode& cell = Node("Cell" + std::to_string(i), &gridNode);
      cell.AddComponent<RectTransform>();
      if (i < inactive) cell.SetActive(false);
    }
    return grid;
  }
};

TEST_F(AutoGridLayoutTest, CellsAreSizedSoThatEveryChildFillsTheRectangle) {
  struct Case {
    const char* name;
    bool isColumn;
    int column;
    int row;
    int children;
    int inactive;
    int columns;  // expected
    int rows;
  };
  const std::vector<Case> cases = {
      {"3 fixed columns, 10 children: 4 rows", true, 3, 1, 10, 0, 3, 4},
      {"column count 0 counts as 1", true, 0, 1, 10, 0, 1, 10},
      {"2 fixed rows, 5 children: 3 columns", false, 1, 2, 5, 0, 3, 2},
      {"row count 1: all in one row", false, 1, 1, 4, 0, 4, 1},
      {"inactive children count too", true, 2, 1, 5, 2, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AutoGridLayout& grid = Grid(c.children, c.inactive);
    grid.m_IsColumn = c.isColumn;
    grid.SetColumn(c.column);
    grid.SetRow(c.row);
    grid.CalculateLayoutInputHorizontal();
    // What is left after gaps and padding, split evenly. For 10 children in 3 columns: (1000 - 40
    // - 40) / 3 = 306.67 wide and, with 4 rows, (1200 - 90 - 60) / 4 = 262.5 high.
    float width = (1000.0f - (c.columns - 1) * 20.0f - 40.0f) / c.columns;
    float height = (1200.0f - (c.rows - 1) * 30.0f - 60.0f) / c.rows;
    EXPECT_NEAR(grid.cellSize.x, width, 1e-3f);
    EXPECT_NEAR(grid.cellSize.y, height, 1e-3f);
    // The parent is the canvas made by Grid, so its whole tree goes before the next case builds
    // another.
    Destroy(grid.Node().Parent());
    Step();
  }
}

TEST_F(AutoGridLayoutTest, WithoutChildrenTheCellsKeepTheirSize) {
  AutoGridLayout& grid = Grid(0);
  grid.cellSize = {123, 45};
  grid.CalculateLayoutInputHorizontal();
  EXPECT_EQ(grid.cellSize, Vec2(123, 45));
}

TEST_F(AutoGridLayoutTest, TheLayoutPassPlacesTheComputedCellsRowByRowFromTheTopLeft) {
  AutoGridLayout& grid = Grid(5);
  grid.m_IsColumn = true;
  grid.SetColumn(2);
  Step();  // the canvas runs the layout pass after the updates
  // Cell size: ((1000 - 20 - 40) / 2, (1200 - 60 - 60) / 3) = (470, 360).
  const Rect gridRect = grid.Rect()->WorldRect();
  struct Expect {
    int child;
    float left;
    float top;
  };
  // Offsets from the grid's top left corner: the second column starts at 10 + 470 + 20 = 500, the
  // second row at 40 + 360 + 30 = 430 and the third at 430 + 360 + 30 = 820.
  for (const Expect& e : std::vector<Expect>{{0, 10, 40}, {1, 500, 40}, {2, 10, 430}, {4, 10, 820}}) {
    SCOPED_TRACE(e.child);
    Rect cell = grid.Node().Child(e.child)->GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(cell.min.x - gridRect.min.x, e.left, 1e-2f);
    // World y grows upward, so the distance from the top is the grid's upper edge minus the
    // cell's.
    EXPECT_NEAR(gridRect.max.y - cell.max.y, e.top, 1e-2f);
    EXPECT_NEAR(cell.Size().x, 470.0f, 1e-2f);
    EXPECT_NEAR(cell.Size().y, 360.0f, 1e-2f);
  }
}

}  // namespace
}  // namespace rg::test
