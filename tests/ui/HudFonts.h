#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/gl/Font.h"

namespace rg::test {

/// The renderer's default faces, read once for every test that measures or checks text.
struct HudFonts {
  std::unique_ptr<Font> regular;
  std::unique_ptr<Font> bold;
  std::string error;

  static const HudFonts& Get() {
    static const HudFonts fonts = [] {
      HudFonts f;
      f.regular = Font::Load(kDefaultFontPath, f.error);
      if (f.regular) f.bold = Font::Load(kDefaultBoldFontPath, f.error);
      return f;
    }();
    return fonts;
  }
  bool Loaded() const { return regular && bold; }
  const Font& Face(bool isBold) const { return isBold ? *bold : *regular; }
};

}  // namespace rg::test
