/*
 * Checks ParseJsonText from three sides: faults are refused with line, column and a readable
 * message, accepted text gives the same tree as nlohmann::json::parse, and the options change how
 * duplicate keys and depth are treated. Nested and NestedObjects build texts of a chosen depth, to
 * try the limit from both sides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace rg {
namespace {

using ::testing::HasSubstr;

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A depth of 2 gives {"a":{"a":1}}.
std::string NestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

TEST(JsonTextTest, FaultsAreRefusedWithTheirPlace) {
  struct Case {
    const char* fault;
    std::string text;
    std::size_t line, column;
    const char* message;
  };
  // Columns count from 1 and point at the character or token at fault. The 513th bracket is the
  // first past the limit of 512. Each object level takes five characters, so the 513th brace is at
  // 512 * 5 + 1 = 2561. A duplicate is placed at the opening quote of the second key.
  const Case cases[] = {
      {"syntax", "{\n  \"a\": }", 2, 8, "syntax error while parsing value"},
      {"empty text", "", 1, 1, "unexpected end of input"},
      {"trailing text", "[1] x", 1, 5, "syntax error"},
      {"number out of range", "{\"Volume\": 1e999}", 1, 12, "the number '1e999' is out of range"},
      {"duplicate key", "{\"a\": 1,\n \"a\": 2}", 2, 2, "the key \"a\" appears twice in one object"},
      {"duplicate key deep inside", "[{\"x\": {\"k\": 1, \"k\": [2]}}]", 1, 17, "the key \"k\" appears twice"},
      {"arrays nested 200,000 deep", Nested(200000), 1, 513, "nest deeper than the limit of 512 levels"},
      {"objects nested 60,000 deep", NestedObjects(60000), 1, 2561, "nest deeper than the limit of 512 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Starts as a number, so the null check below proves that a failed parse resets the output.
    nlohmann::json out = 7;
    JsonTextIssue error;
    EXPECT_FALSE(ParseJsonText(c.text, out, error));
    EXPECT_TRUE(out.is_null());
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_THAT(error.message, HasSubstr(c.message));
    // The message must be a single line and must not carry the library's own exception prefix.
    EXPECT_EQ(error.message.find('\n'), std::string::npos);
    EXPECT_EQ(error.message.find("json.exception"), std::string::npos);
    EXPECT_THAT(error.Text(), HasSubstr("line " + std::to_string(c.line) + ", column "));
  }
}

TEST(JsonTextTest, NestingUpToTheLimitParsesToTheSameTreeAsTheLibrary) {
  // Both nested texts sit exactly on the default limit, which is still allowed. The third mixes
  // value kinds, among them the largest unsigned 64-bit integer.
  const std::string texts[] = {Nested(512), NestedObjects(512),
                               R"({"b": [1, -2, 3.5, 18446744073709551615, "s", true, null, {}], "a": {"c": []}})"};
  for (const auto& text : texts) {
    nlohmann::json out;
    JsonTextIssue error;
    ASSERT_TRUE(ParseJsonText(text, out, error)) << error.Text();
    EXPECT_EQ(out, nlohmann::json::parse(text));
  }
}

TEST(JsonTextTest, DuplicateKeysMayBeWarningsWhereTheLastValueWins) {
  nlohmann::json out;
  JsonTextIssue error;
  std::vector<JsonTextIssue> warnings;
  JsonTextOptions options;
  options.duplicateKeys = DuplicateKeys::Warn;
  ASSERT_TRUE(ParseJsonText(R"({"a": [1, 2], "b": 0, "a": {"x": 3}})", out, error, options, &warnings));
  // The later value replaces the earlier one whole: the array is gone and nothing is merged.
  EXPECT_EQ(out, nlohmann::json::parse(R"({"a": {"x": 3}, "b": 0})"));
  ASSERT_EQ(warnings.size(), 1u);
  // Column 23 is where the second "a" key begins.
  EXPECT_EQ(warnings[0].column, 23u);
  EXPECT_THAT(warnings[0].message, HasSubstr("the last one is used"));
}

TEST(JsonTextTest, ALowerDepthLimitIsHonoured) {
  nlohmann::json out;
  JsonTextIssue error;
  JsonTextOptions options;
  options.maxDepth = 2;
  EXPECT_TRUE(ParseJsonText("[[1]]", out, error, options));
  EXPECT_FALSE(ParseJsonText("[[[1]]]", out, error, options));
  // The third bracket is the first one deeper than the limit of 2.
  EXPECT_EQ(error.column, 3u);
}

}  // namespace
}  // namespace rg
