/*
 * Turns a TrueType file into a glyph atlas and turns styled text into textured quads that refer to
 * it. Font::Load bakes a fixed set of code points at one em size, and the metric methods and Place
 * then scale those baked numbers by sizePx / bakeEm_, so the face is rasterised once for all text
 * sizes. LayoutText decodes the runs, breaks them into lines using Advance and Kern, and calls
 * Place for the glyphs of each line. Screen coordinates have y up while the atlas has y down, and
 * Place does that conversion for positions.
 */
#include "platform/render/gl/Font.h"

#include <stb_truetype.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rg {

// What stb_truetype needs after loading, because kerning is still looked up in the face. The info
// struct keeps a pointer into the data vector, so the bytes must neither move nor change once the
// font is initialised.
struct Font::Face {
  std::vector<unsigned char> data;  // stb_truetype reads the file bytes in place
  stbtt_fontinfo info{};
  float emScale = 1;  // font units to pixels at the bake size
};

namespace {

// A run of consecutive code points. The table below writes counts as end minus first with the end
// excluded: 0x7F - 0x20 is 95 code points, the last being 0x7E.
struct CodeRange {
  char32_t first;
  int count;
};
// Besides the letters, the symbols that interface captions use as icons: arrows, operators
// such as the menu's "≡", geometric shapes such as play and stop marks, and stars.
constexpr std::array<CodeRange, 11> kRanges = {{
    {0x20, 0x7F - 0x20},        // Basic Latin
    {0xA0, 0x100 - 0xA0},       // Latin-1 supplement
    {0x100, 0x180 - 0x100},     // Latin Extended-A
    {0x400, 0x500 - 0x400},     // Cyrillic
    {0x2010, 0x2027 - 0x2010},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},                // euro sign
    {0x2116, 1},                // numero sign
    {0x2190, 0x2200 - 0x2190},  // arrows
    {0x2200, 0x2300 - 0x2200},  // mathematical operators
    {0x25A0, 0x2600 - 0x25A0},  // geometric shapes
    {0x2605, 2},                // black and white stars
}};

}  // namespace

// Defined here rather than in the header because the unique_ptr to Face can only be destroyed
// where Face is a complete type.
Font::~Font() = default;

// Fails with null and a message that starts with the path. The steps build on each other: the
// bytes are stored, the face is initialised over them, metrics are read, the glyphs are packed,
// and only then is the code point table filled from the packed positions.
std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error, float bakeEm) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": the font file does not exist";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<Font> font(new Font());
  font->face_ = std::make_unique<Face>();
  Face& face = *font->face_;
  face.data = std::move(bytes);
  // stb_truetype is not told the length of the buffer, so anything shorter than the 12-byte font
  // header, an empty file included, is turned away before the header is read.
  int offset = face.data.size() >= 12 ? stbtt_GetFontOffsetForIndex(face.data.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
    error = path + ": not a readable TrueType font";
    return nullptr;
  }
  font->bakeEm_ = bakeEm;
  // Pixels per font unit. For a face of 2048 units per em baked at 64 pixels this is 64 / 2048 =
  // 0.03125.
  face.emScale = stbtt_ScaleForMappingEmToPixels(&face.info, bakeEm);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * face.emScale;
  // The descent is negative, being below the baseline, so subtracting it adds its depth. With
  // ascent 1900, descent -480 and no gap, 2380 units at 0.03125 make a line of about 74.4 pixels.
  font->lineHeight_ = static_cast<float>(ascent - descent + gap) * face.emScale;

  std::vector<stbtt_packedchar> packed;
  std::size_t total = 0;
  for (const auto& r : kRanges) total += static_cast<std::size_t>(r.count);
  // Sized once for all ranges before packing, because each range below keeps a raw pointer into
  // this vector. Growing it later would leave those pointers dangling.
  packed.resize(total);
  // Grow the atlas until every glyph fits.
  for (int height = 512; height <= 4096; height *= 2) {
    const int width = 2048;
    // Assigning zeros again wipes whatever a smaller attempt had drawn. The heights tried are 512,
    // 1024, 2048 and 4096.
    font->atlas_.assign(static_cast<std::size_t>(width) * height, 0);
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, font->atlas_.data(), width, height, 0, 2, nullptr)) break;
    stbtt_PackSetSkipMissingCodepoints(&ctx, 1);
    std::vector<stbtt_pack_range> ranges;
    std::size_t at = 0;
    for (const auto& r : kRanges) {
      stbtt_pack_range pr{};
      // STBTT_POINT_SIZE asks for the em square to be mapped to bakeEm, not the ascent-to-descent
      // height. That is the same mapping as emScale, so the glyphs and the metrics agree.
      pr.font_size = STBTT_POINT_SIZE(bakeEm);
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = r.count;
      pr.chardata_for_range = &packed[at];
      at += static_cast<std::size_t>(r.count);
      ranges.push_back(pr);
    }
    int ok = stbtt_PackFontRanges(&ctx, face.data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&ctx);
    if (ok) {
      font->atlasWidth_ = width;
      font->atlasHeight_ = height;
      break;
    }
  }
  // The width is set only after a successful pack, so zero here means that no height worked.
  if (font->atlasWidth_ == 0) {
    error = path + ": the glyphs do not fit in a texture";
    return nullptr;
  }
  std::size_t at = 0;
  for (const auto& r : kRanges)
    for (int i = 0; i < r.count; ++i, ++at) {
      const stbtt_packedchar& pc = packed[at];
      char32_t cp = r.first + static_cast<char32_t>(i);
      int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp));
      // Glyph index 0 is the face's missing glyph. Code points left out of the table are drawn as
      // '?' by Find, and the space is entered regardless so that it never turns into a question
      // mark.
      if (index == 0 && cp != U' ') continue;  // the face lacks it
      font->glyphs_[cp] = {static_cast<float>(pc.x0),
                           static_cast<float>(pc.y0),
                           static_cast<float>(pc.x1),
                           static_cast<float>(pc.y1),
                           pc.xoff,
                           pc.yoff,
                           pc.xoff2,
                           pc.yoff2,
                           pc.xadvance,
                           index};
    }
  // Find falls back to '?' with at(), which throws if the entry is absent. Refusing the font here
  // keeps that fallback valid for every Font that Load returns.
  if (!font->HasGlyph(U'?')) {
    error = path + ": the font has no Latin glyphs";
    return nullptr;
  }
  return font;
}

float Font::LineHeight(float sizePx) const { return lineHeight_ * sizePx / bakeEm_; }
float Font::Ascent(float sizePx) const { return ascent_ * sizePx / bakeEm_; }

const Font::Glyph& Font::Find(char32_t cp) const {
  auto it = glyphs_.find(cp);
  return it != glyphs_.end() ? it->second : glyphs_.at(U'?');
}

float Font::Advance(char32_t cp, float sizePx) const { return Find(cp).advance * sizePx / bakeEm_; }

// The kerning comes in font units, unlike the stored advances, which are already pixels at the
// bake size, hence the extra emScale. For example -100 units at 0.03125 is -3.125 pixels at 64 and
// about -0.78 at 16.
float Font::Kern(char32_t previous, char32_t cp, float sizePx) const {
  if (previous == 0) return 0;
  int k = stbtt_GetGlyphKernAdvance(&face_->info, Find(previous).index, Find(cp).index);
  return static_cast<float>(k) * face_->emScale * sizePx / bakeEm_;
}

// The baked offsets run downwards from the baseline, so the lower edge yoff2 gives the smaller
// screen y. With yoff -45, yoff2 2 and half the bake size, the quad spans pen.y - 1 to pen.y +
// 22.5. Texture coordinates are not flipped: uvMin stays the glyph's top-left corner, and whoever
// draws the quad has to pair the corners accordingly.
void Font::Place(char32_t cp, Vec2 pen, float sizePx, Rgba color, int face, std::vector<GlyphQuad>& out) const {
  const Glyph& g = Find(cp);
  if (g.x1 <= g.x0 || g.y1 <= g.y0) return;  // blank glyphs such as spaces
  float s = sizePx / bakeEm_;
  GlyphQuad q;
  q.min = {pen.x + g.xoff * s, pen.y - g.yoff2 * s};
  q.max = {pen.x + g.xoff2 * s, pen.y - g.yoff * s};
  q.uvMin = {g.x0 / static_cast<float>(atlasWidth_), g.y0 / static_cast<float>(atlasHeight_)};
  q.uvMax = {g.x1 / static_cast<float>(atlasWidth_), g.y1 / static_cast<float>(atlasHeight_)};
  q.color = color;
  q.face = face;
  out.push_back(q);
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the number of continuation bytes, with -1 for a byte
    // that cannot start a sequence. For 0xC3 0xA9 there is one: the mask 0x3F >> 1 leaves 3, and
    // (3 << 6) | 0x29 gives 0xE9, an e with an acute accent.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      // Only one byte is consumed on an error, so decoding resumes at the very next byte and a
      // valid character after a truncated sequence is still found.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

struct Item {
  char32_t cp;
  Rgba color;
  int face;
};

struct Line {
  std::size_t begin, end;  // items, trailing spaces excluded
  float width;
};

}  // namespace

std::vector<GlyphQuad> LayoutText(const std::vector<TextRun>& runs, Rect rect, const TextLayoutOptions& options,
                                  const Font& regular, const Font* bold) {
  // The runs are flattened to one item per code point so that lines can break anywhere, even
  // inside a run. Face 1 is assigned only when a bold font was given, which is what lets fontOf
  // dereference bold.
  std::vector<Item> items;
  for (const TextRun& run : runs)
    for (char32_t cp : DecodeUtf8(run.text)) items.push_back({cp, run.color, run.bold && bold ? 1 : 0});
  auto fontOf = [&](const Item& it) -> const Font& { return it.face == 1 ? *bold : regular; };
  const float size = options.sizePx;
  auto kern = [&](std::size_t i, std::size_t lineBegin) {
    // No kerning at the start of a line or between regular and bold: glyph indices belong to one
    // face, so a pair from two faces has no meaning.
    char32_t prev = i > lineBegin && items[i - 1].face == items[i].face ? items[i - 1].cp : 0;
    return fontOf(items[i]).Kern(prev, items[i].cp, size);
  };
  auto advance = [&](std::size_t i, std::size_t lineBegin) {
    return kern(i, lineBegin) + fontOf(items[i]).Advance(items[i].cp, size);
  };
  auto widthOf = [&](std::size_t b, std::size_t e) {
    float w = 0;
    for (std::size_t i = b; i < e; ++i) w += advance(i, b);
    return w;
  };
  auto trimmed = [&](std::size_t b, std::size_t e) {
    while (e > b && items[e - 1].cp == U' ') --e;
    return Line{b, e, widthOf(b, e)};
  };

  std::vector<Line> lines;
  const float maxWidth = rect.Size().x;
  std::size_t begin = 0;
  // The comparison includes the end so that empty text yields one empty line and a final newline
  // yields another below it. The newline itself belongs to no line and is never placed.
  while (begin <= items.size()) {
    std::size_t end = begin;
    while (end < items.size() && items[end].cp != U'\n') ++end;
    // Greedy wrapping of the paragraph [begin, end).
    std::size_t lineBegin = begin;
    float width = 0;
    std::size_t lastSpace = SIZE_MAX;
    for (std::size_t i = begin; i < end; ++i) {
      if (items[i].cp == U' ') lastSpace = i;
      float w = advance(i, lineBegin);
      // Spaces may hang over the edge, and the first item of a line never breaks, so a rectangle
      // narrower than a glyph still makes progress. With 10-pixel glyphs and a width of 50, "hello
      // world" breaks at 'w': the cut falls on the space, and the next line starts at 'w' with
      // width 10.
      if (options.wrap && width + w > maxWidth && items[i].cp != U' ' && i > lineBegin) {
        std::size_t cut = lastSpace != SIZE_MAX && lastSpace >= lineBegin ? lastSpace : i;
        lines.push_back(trimmed(lineBegin, cut));
        // The space at the cut is swallowed. Without a space in the line, the word itself is split
        // before item i, which then opens the next line.
        lineBegin = cut == i ? i : cut + 1;
        lastSpace = SIZE_MAX;
        // Measured afresh because the items after the cut move to the new line, where the first of
        // them has no kerning.
        width = widthOf(lineBegin, i + 1);
        continue;
      }
      width += w;
    }
    lines.push_back(trimmed(lineBegin, end));
    if (end >= items.size()) break;
    begin = end + 1;
  }

  // The regular face sets the spacing and the baseline for bold text too, so mixed lines share one
  // baseline.
  float lineHeight = regular.LineHeight(size);
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  // The top edge of the block with y up. In a rectangle from 0 to 100, two lines of 20 start at
  // 100 for top, 70 for centre and 40 for bottom.
  float top = options.vertical == VerticalAlignment::Top      ? rect.max.y
              : options.vertical == VerticalAlignment::Bottom ? rect.min.y + blockHeight
                                                              : rect.Center().y + blockHeight * 0.5f;
  float ascent = regular.Ascent(size);
  std::vector<GlyphQuad> out;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = options.alignment == TextAlignment::Left    ? rect.min.x
              : options.alignment == TextAlignment::Right ? rect.max.x - line.width
                                                          : rect.Center().x - line.width * 0.5f;
    float baseline = top - ascent - lineHeight * static_cast<float>(li);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Font& f = fontOf(items[i]);
      // Kerning and advance are added exactly as in widthOf; if the two differed, right-aligned
      // and centred lines would drift from their measured width.
      x += kern(i, line.begin);
      if (items[i].cp != U' ') f.Place(items[i].cp, {x, baseline}, size, items[i].color, items[i].face, out);
      x += f.Advance(items[i].cp, size);
    }
  }
  return out;
}

}  // namespace rg
