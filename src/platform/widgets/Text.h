#pragma once
#include <string>
#include <vector>

#include "platform/render/gl/UiDraw.h"
#include "platform/widgets/Graphic.h"

namespace rg {

/// A text label. With rich text on, `<b>...</b>` and `<color=#rrggbb[aa]>...</color>` (or a
/// colour name: white, black, red, green, blue, yellow, orange, grey) style parts of it;
/// anything else that looks like a tag stays as it is written.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  /// The label split into styled runs (a single run when rich text is off).
  std::vector<TextRun> Runs() const;

  std::string text;
  float fontSize = 40;
  bool bold = false;
  bool richText = true;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace rg
