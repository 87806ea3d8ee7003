/*
 * Checks that every character of the interface texts, Russian and English, lies in the code point
 * ranges that scripts/web.sh lists for the browser's fonts. WebFontRanges reads the ranges from
 * the script's text, CodePoints decodes each UTF-8 text, and the test looks up each code point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/UiTexts.h"

namespace rg::test {
namespace {

// The browser's fonts are subset to the code points scripts/web.sh names; a text with a
// character outside them draws nothing there, though the desktop shows it.
using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// A script that cannot be opened reads as empty text and ends like one without the unicodes list,
// with no ranges; the test asserts against that first.
Ranges WebFontRanges() {
  std::ifstream file(std::filesystem::path(ROBOGRIP_SOURCE_DIR) / "scripts" / "web.sh");
  std::stringstream text;
  text << file.rdbuf();
  std::smatch line;
  // The match results point into this string, so it has to be a named variable that outlives them.
  const std::string script = text.str();
  if (!std::regex_search(script, line, std::regex("unicodes=\"([^\"]+)\""))) return {};
  Ranges ranges;
  // The end of a range carries no U+ of its own: U+0400-04FF gives 0x400 to 0x4FF, and a lone
  // U+2014 leaves the second group unmatched and becomes a range of one.
  const std::regex item("U\\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?");
  const std::string list = line[1];
  for (std::sregex_iterator i(list.begin(), list.end(), item), end; i != end; ++i) {
    const auto first = static_cast<char32_t>(std::stoul((*i)[1], nullptr, 16));
    const auto last = (*i)[2].matched ? static_cast<char32_t>(std::stoul((*i)[2], nullptr, 16)) : first;
    ranges.emplace_back(first, last);
  }
  return ranges;
}

// Takes well-formed UTF-8. The lead byte gives the length and the top bits: for D0 9F the length
// is 2, D0 & 1F = 10, and (10 << 6) | 1F = 41F, all in hexadecimal.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    // The size check keeps a sequence cut off at the end from reading past the text.
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

TEST(WebFontGlyphsTest, TheBrowsersFontsHoldEveryCharacterOfTheInterfaceTexts) {
  const Ranges ranges = WebFontRanges();
  ASSERT_FALSE(ranges.empty()) << "scripts/web.sh names no unicodes=\"...\" for the font subset";
  const auto covered = [&](char32_t c) {
    for (const auto& [first, last] : ranges)
      if (c >= first && c <= last) return true;
    return false;
  };
  for (const UiTexts::Entry& e : UiTexts::All())
    for (std::string_view text : {std::string_view(e.russian), std::string_view(e.english)})
      for (char32_t c : CodePoints(text))
        EXPECT_TRUE(covered(c)) << e.key << ": U+" << std::hex << static_cast<unsigned>(c) << " of \"" << text
                                << "\" is not in the browser's font subset";
}

}  // namespace
}  // namespace rg::test
