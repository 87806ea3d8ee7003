/*
 * Splits a label into runs that each have one colour and weight, reading it from left to right.
 * Characters gather in a buffer, and a tag that is understood flushes them under the style in
 * force before it changes that style. ParseColour decides whether a colour tag is understood; a
 * refused tag goes through as ordinary characters.
 */
#include "platform/widgets/Text.h"

#include <cstdlib>
#include <string_view>

namespace rg {

namespace {

struct NamedColour {
  std::string_view name;
  Rgba colour;
};
constexpr NamedColour kNamedColours[] = {
    {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
};

bool ParseColour(std::string_view s, Rgba& out) {
  // Quotes come off only as a pair, so "red" in quotes matches the name while a lone quote makes
  // the lookup fail.
  if (!s.empty() && s.front() == '"' && s.size() >= 2 && s.back() == '"') s = s.substr(1, s.size() - 2);
  for (const auto& named : kNamedColours)
    if (s == named.name) {
      out = named.colour;
      return true;
    }
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha keeps this 1 when the text has no fourth pair: #ff8000 gives 1, 128/255, 0 and 1.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1; i + 1 < s.size(); i += 2) {
    std::string byte(s.substr(i, 2));
    char* end = nullptr;
    long v = std::strtol(byte.c_str(), &end, 16);
    if (*end != '\0') return false;
    channels[(i - 1) / 2] = static_cast<float>(v) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

std::vector<TextRun> Text::Runs() const {
  std::vector<TextRun> runs;
  if (!richText) {
    if (!text.empty()) runs.push_back({text, color, bold});
    return runs;
  }
  std::vector<Rgba> colours{color};
  // A bold label starts at depth 1, and a closing tag can't go below that start, so a stray one is
  // shown as text.
  int boldDepth = bold ? 1 : 0;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    TextRun run{current, colours.back(), boldDepth > 0};
    // Joins neighbours of equal style: "a<b></b>b" gives one run "ab", not two.
    if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold)
      runs.back().text += run.text;
    else
      runs.push_back(std::move(run));
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        bool handled = true;
        Rgba c;
        if (tag == "b") {
          flush();
          ++boldDepth;
        } else if (tag == "/b" && boldDepth > (bold ? 1 : 0)) {
          flush();
          --boldDepth;
        } else if (tag.starts_with("color=") && ParseColour(tag.substr(6), c)) {
          flush();
          colours.push_back(c);
        } else if (tag == "/color" && colours.size() > 1) {
          flush();
          colours.pop_back();
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // Moves on by one character even at a refused '<', so in "1 < 2 <b>x</b>" the real tag is
    // still found.
    current += text[i++];
  }
  flush();
  return runs;
}

}  // namespace rg
