/*
 * Checks glyph coverage, text placement, wrapping and load errors of the font code, using the
 * default font files. Both fonts are loaded once for the suite and shared by its tests, which are
 * skipped when either is unavailable. Lay turns a string into glyph quads and Extent reduces these
 * to one bounding box, which the tests compare with the target rect; y grows upward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "platform/render/gl/Font.h"

namespace rg {
namespace {

class FontTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // Ownership passes from the smart pointer to the static member, and TearDownTestSuite deletes
    // it. A font that failed to load stays null, which delete accepts.
    regular_ = Font::Load(kDefaultFontPath, error).release();
    bold_ = Font::Load(kDefaultBoldFontPath, error).release();
    if (!regular_ || !bold_) error_ = error;
  }
  static void TearDownTestSuite() {
    delete regular_;
    delete bold_;
  }
  void SetUp() override {
    if (!regular_ || !bold_) GTEST_SKIP() << "the default fonts are not installed: " << error_;
  }

  static std::vector<GlyphQuad> Lay(const std::string& text, Rect rect, TextLayoutOptions o) {
    return LayoutText({{text, Rgba::White(), false}}, rect, o, *regular_, bold_);
  }
  static Rect Extent(const std::vector<GlyphQuad>& quads) {
    // The box starts inside out, so the first quad replaces all four limits. With no quads it
    // stays inside out.
    Rect e{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const auto& q : quads) {
      e.min = {std::min(e.min.x, q.min.x), std::min(e.min.y, q.min.y)};
      e.max = {std::max(e.max.x, q.max.x), std::max(e.max.y, q.max.y)};
    }
    return e;
  }

  static inline Font* regular_ = nullptr;
  static inline Font* bold_ = nullptr;
  static inline std::string error_;
};

TEST_F(FontTest, CoversLatinAndCyrillic) {
  for (char32_t cp : DecodeUtf8("AZaz09?!Ёё АЯабвгдежзийклмнопрстуфхцчшщъыьэюя№—«»"))
    EXPECT_TRUE(regular_->HasGlyph(cp) && bold_->HasGlyph(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
  // D0 9F is the UTF-8 form of U+041F. The byte FF can never occur in UTF-8, so it becomes the
  // replacement character U+FFFD and decoding continues with the next byte. The literal is split
  // because an "a" right after \xFF would be read as another hex digit.
  EXPECT_EQ(DecodeUtf8("\xD0\x9F\xFF"
                       "a"),
            (std::u32string{0x41F, 0xFFFD, U'a'}));
}

TEST_F(FontTest, BlocksSitWhereTheirAlignmentPutsThem) {
  const Rect rect{{100, 200}, {500, 400}};
  struct Case {
    TextAlignment h;
    VerticalAlignment v;
  };
  const Case cases[] = {
      {TextAlignment::Left, VerticalAlignment::Top},
      {TextAlignment::Center, VerticalAlignment::Middle},
      {TextAlignment::Right, VerticalAlignment::Bottom},
      {TextAlignment::Left, VerticalAlignment::Bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.h) << "/" << static_cast<int>(c.v));
    auto quads = Lay("Привет, Hi", rect, {40, c.h, c.v, true});
    // Six letters and a comma, then two letters: 7 + 2 = 9.
    ASSERT_EQ(quads.size(), 9u);  // the space draws nothing
    Rect e = Extent(quads);
    EXPECT_TRUE(rect.Contains(e.min) && rect.Contains(e.max));
    float left = e.min.x - rect.min.x, right = rect.max.x - e.max.x;
    float below = e.min.y - rect.min.y, above = rect.max.y - e.max.y;
    // The limits are not zero because glyphs rarely touch the edges of their line: fonts leave
    // some space at the sides and more above and below.
    switch (c.h) {
      case TextAlignment::Left:
        EXPECT_LT(left, 6);
        break;
      case TextAlignment::Right:
        EXPECT_LT(right, 6);
        break;
      case TextAlignment::Center:
        EXPECT_NEAR(left, right, 6);
        break;
    }
    switch (c.v) {
      case VerticalAlignment::Top:
        EXPECT_LT(above, 14);
        break;
      case VerticalAlignment::Bottom:
        EXPECT_LT(below, 14);
        break;
      case VerticalAlignment::Middle:
        EXPECT_NEAR(above, below, 14);
        break;
    }
  }
}

TEST_F(FontTest, LongTextWrapsAtSpacesToTheWidth) {
  const Rect narrow{{0, 0}, {200, 1000}};
  auto wrapped =
      Lay("one two three four five six seven", narrow, {30, TextAlignment::Left, VerticalAlignment::Top, true});
  std::set<int> rows;
  for (const auto& q : wrapped) {
    EXPECT_LE(q.max.x, narrow.max.x + 0.5f);
    // Tops are rounded to the nearest ten so that small differences in height fall together: 812
    // and 808 both give 81.
    rows.insert(static_cast<int>(std::lround(q.max.y / 10)));
  }
  EXPECT_GE(rows.size(), 3u);
  auto single =
      Lay("one two three four five six seven", narrow, {30, TextAlignment::Left, VerticalAlignment::Top, false});
  // With wrapping off, the text runs past the rect instead of being cut or shrunk to fit.
  EXPECT_GT(Extent(single).max.x, narrow.max.x);
  // Twice the size, twice the width.
  auto small = Extent(Lay("Wide", {{0, 0}, {1000, 500}}, {20, TextAlignment::Left, VerticalAlignment::Top, false}));
  auto big = Extent(Lay("Wide", {{0, 0}, {1000, 500}}, {40, TextAlignment::Left, VerticalAlignment::Top, false}));
  // The tolerance allows for rounding of glyph sizes and positions.
  EXPECT_NEAR(big.Size().x, small.Size().x * 2, 3);
}

TEST_F(FontTest, UnreadableFontFilesAreErrorsThatNameTheFile) {
  std::string garbage = testing::TempDir() + "garbage.ttf";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Load reads it.
  std::ofstream(garbage) << "definitely not a font file";
  struct Case {
    std::string path;
    const char* expected;
  };
  const Case cases[] = {{testing::TempDir() + "missing.ttf", "does not exist"},
                        {garbage, "not a readable TrueType font"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Font::Load(c.path, error), nullptr);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the path.
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rg
