#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/render/gl/UiDraw.h"

namespace rg {

/// The faces used when no other is set: DejaVu Sans, which covers Latin and Cyrillic.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// One glyph placed on screen: corners in pixels (y up) and in the atlas (v down).
struct GlyphQuad {
  Vec2 min, max;
  Vec2 uvMin, uvMax;  // uvMin is the top-left corner of the glyph in the atlas
  Rgba color;
  int face = 0;  // 0 regular, 1 bold
};

/// A TrueType face rasterised once into an atlas of coverage values (Latin, Latin-1,
/// Latin Extended-A, Cyrillic, common punctuation, arrows, mathematical operators and
/// geometric shapes) at a fixed em size; text of any size scales the atlas glyphs.
class Font {
 public:
  /// Reads and rasterises a TrueType file; null with `error` = "<file>: <what is wrong>".
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error, float bakeEm = 64);
  ~Font();

  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  /// Coverage bytes, top row first.
  const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
  /// Distance between baselines at an em size of `sizePx`.
  float LineHeight(float sizePx) const;
  float Ascent(float sizePx) const;
  /// Horizontal advance of one code point at an em size of `sizePx`.
  float Advance(char32_t cp, float sizePx) const;
  /// Kerning between `previous` (0 for none) and `cp`, added before `cp`.
  float Kern(char32_t previous, char32_t cp, float sizePx) const;
  bool HasGlyph(char32_t cp) const { return glyphs_.count(cp) != 0; }

  /// Appends the quad of `cp` with its pen at `pen` (baseline, pixels, y up).
  void Place(char32_t cp, Vec2 pen, float sizePx, Rgba color, int face, std::vector<GlyphQuad>& out) const;

 private:
  Font() = default;
  struct Glyph {
    float x0, y0, x1, y1;                     // atlas pixels
    float xoff, yoff, xoff2, yoff2, advance;  // pixels at the bake size, y down
    int index;                                // glyph index in the face, for kerning
  };
  struct Face;
  const Glyph& Find(char32_t cp) const;  // '?' for code points the face lacks
  std::unique_ptr<Face> face_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<std::uint8_t> atlas_;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  float bakeEm_ = 64;
  float ascent_ = 0, lineHeight_ = 0;  // at the bake size
};

/// Lays out styled runs in `rect` (pixels, y up): lines broken at '\n' and, when wrapping,
/// to fit the width; each line aligned; the block placed vertically. Bold runs use `bold`
/// when given. Code points the faces lack show as '?'.
std::vector<GlyphQuad> LayoutText(const std::vector<TextRun>& runs, Rect rect, const TextLayoutOptions& options,
                                  const Font& regular, const Font* bold = nullptr);

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace rg
