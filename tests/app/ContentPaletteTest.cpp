/*
 * Holds each material that the palette names to the colour the palette gives it. The palette maps
 * material names to colour names and colour names to hex text; the test follows that chain, loads
 * the material through the asset database and compares the two colours channel by channel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/render/Material.h"

namespace rg::test {
namespace {

constexpr const char* kPalette = "materials/palette.json";

// "#rrggbb" as a colour; false when it is not one.
bool ParseHex(const std::string& text, Rgba& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  float channel[3];
  for (int i = 0; i < 3; ++i) {
    std::size_t used = 0;
    const int v = std::stoi(text.substr(1 + 2 * static_cast<std::size_t>(i), 2), &used, 16);
    // A pair such as "1g" converts only its first character, so used is 1 and the text is refused.
    if (used != 2) return false;
    channel[i] = static_cast<float>(v) / 255.0f;
  }
  out = {channel[0], channel[1], channel[2], 1};
  return true;
}

nlohmann::json ReadPalette() {
  std::ifstream in(std::string(ROBOGRIP_CONTENT_DIR) + "/" + kPalette);
  return nlohmann::json::parse(in);
}

TEST(ContentPaletteTest, TheSharedMaterialsTakeTheirColoursFromThePalette) {
  app::RegisterAllTypes();
  const nlohmann::json palette = ReadPalette();
  ASSERT_TRUE(palette["colors"].is_object() && palette["materials"].is_object());
  AssetDatabase db(ROBOGRIP_CONTENT_DIR);
  for (const auto& [material, colourName] : palette["materials"].items()) {
    SCOPED_TRACE(material);
    ASSERT_TRUE(colourName.is_string());
    const auto named = palette["colors"].find(colourName.get<std::string>());
    ASSERT_NE(named, palette["colors"].end()) << "names the colour " << colourName << ", which is not in " << kPalette;
    Rgba want;
    ASSERT_TRUE(ParseHex(named->get<std::string>(), want)) << *named << " is not #rrggbb";
    ContentErrors errors;
    std::string failure;
    const auto asset = db.LoadAsset(typeid(Material), "materials/" + material + ".json", errors, failure);
    // A null asset and an asset of another type both end up as null here.
    const auto* loaded = dynamic_cast<const Material*>(asset.get());
    ASSERT_NE(loaded, nullptr) << failure;
    // Alpha is left out, since the palette's text carries none.
    const float off = std::max(
        {std::abs(loaded->color.r - want.r), std::abs(loaded->color.g - want.g), std::abs(loaded->color.b - want.b)});
    // Half a step of an 8-bit channel: 0.502 passes for 128/255 (0.50196), while 129/255 (0.50588)
    // is a whole step off and fails.
    EXPECT_LT(off, 0.5f / 255.0f) << "materials/" << material << ".json is not " << colourName << " ("
                                  << named->get<std::string>() << "): give it that colour, or change the palette";
  }
}

}  // namespace
}  // namespace rg::test
