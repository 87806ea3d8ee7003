#pragma once
#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Rgba.h"

namespace rg {

/// One stretch of a label drawn in one style.
struct TextRun {
  std::string text;
  Rgba color;
  bool bold = false;

  bool operator==(const TextRun&) const = default;
};

enum class TextAlignment { Left, Center, Right };

/// Where the block of lines sits inside its rectangle, top to bottom.
enum class VerticalAlignment { Top, Middle, Bottom };

/// How a text block is laid out in its rectangle.
struct TextLayoutOptions {
  float sizePx = 40;
  TextAlignment alignment = TextAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
  bool wrap = true;  // break lines at spaces (inside a word when it alone is too wide)
};

enum class UiShape { Rect, Ellipse };

/// One widget of the 2D pass, in pixels with the origin at the bottom left. With `runs` set it
/// is a text block laid out in `rect`; otherwise a flat or textured rectangle or ellipse.
struct UiDraw {
  Rect rect;
  Rgba color = Rgba::White();
  std::string texture;  // file path, empty for a flat colour (sources hand a content path)
  UiShape shape = UiShape::Rect;
  std::vector<TextRun> runs;
  TextLayoutOptions text;
};

/// What hands the 2D pass its widgets (a canvas): the draw list's builder finds every one in
/// the scene and appends their draws in sort order, then hierarchy order.
class IUiDrawSource {
 public:
  virtual int SortOrder() const = 0;
  /// Appends the visible widgets in drawing order, in pixels, with textures as content paths;
  /// appends nothing while the source is inactive or disabled.
  virtual void AppendUiDraws(std::vector<UiDraw>& out) const = 0;

  virtual ~IUiDrawSource() = default;
};

}  // namespace rg
