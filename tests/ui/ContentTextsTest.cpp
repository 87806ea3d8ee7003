#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/widgets/Text.h"
#include "ui/HudFonts.h"
#include "ui/UiTexts.h"

namespace rg::test {
namespace {

// One text the game can put on screen and where it comes from.
struct ShownText {
  std::string where;
  std::string text;
  bool bold = false;
  bool richText = true;
};

// Every Text component written in a content file, overrides of templates included.
void CollectCaptions(const nlohmann::json& j, const std::string& where, std::vector<ShownText>& out) {
  if (j.is_object()) {
    auto type = j.find("type");
    auto text = j.find("text");
    if (type != j.end() && *type == "Text" && text != j.end() && text->is_string()) {
      ShownText shown{where, text->get<std::string>()};
      if (auto bold = j.find("bold"); bold != j.end() && bold->is_boolean()) shown.bold = bold->get<bool>();
      if (auto rich = j.find("richText"); rich != j.end() && rich->is_boolean()) shown.richText = rich->get<bool>();
      out.push_back(std::move(shown));
    }
    for (const auto& [key, value] : j.items()) CollectCaptions(value, where + "/" + key, out);
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) CollectCaptions(j[i], where + "/" + std::to_string(i), out);
  }
}

std::vector<ShownText> ShippedTexts() {
  std::vector<ShownText> texts;
  namespace fs = std::filesystem;
  const fs::path content(ROBOGRIP_CONTENT_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // Malformed files are the content checks' business; here they hold no captions.
    if (j.is_discarded()) continue;
    CollectCaptions(j, fs::relative(entry.path(), content).string() + ":", texts);
  }
  // Texts the game puts into labels itself: every text of the table in every language, in
  // either face (captions are bold, the task label is not), level numbers and coin counts.
  for (const UiTexts::Entry& entry : UiTexts::All())
    for (std::string_view text : {entry.russian, entry.english})
      for (bool bold : {false, true}) texts.push_back({"text " + std::string(entry.key), std::string(text), bold});
  for (bool bold : {false, true}) texts.push_back({"level numbers and coin counts", "-0123456789", bold});
  return texts;
}

TEST(ContentTextsTest, EveryCaptionAndTaskTextHasItsGlyphsInTheFont) {
  const HudFonts& fonts = HudFonts::Get();
  if (!fonts.Loaded()) GTEST_SKIP() << "the default fonts are not installed: " << fonts.error;
  const std::vector<ShownText> texts = ShippedTexts();
  ASSERT_FALSE(texts.empty());
  for (const ShownText& shown : texts) {
    Text label;
    label.text = shown.text;
    label.bold = shown.bold;
    label.richText = shown.richText;
    for (const TextRun& run : label.Runs()) {
      const Font& face = fonts.Face(run.bold);
      for (char32_t cp : DecodeUtf8(run.text)) {
        if (cp == U'\n') continue;
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        EXPECT_TRUE(face.HasGlyph(cp)) << shown.where << " \"" << shown.text << "\": " << hex
                                       << " would show as '?' in the " << (run.bold ? "bold" : "regular") << " face";
      }
    }
  }
}

}  // namespace
}  // namespace rg::test
