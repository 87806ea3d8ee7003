#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

/// How deeply arrays and objects may nest in any JSON the program reads. Code that walks a
/// parsed tree (copies, comparisons, error messages) recurses, so the bound is enforced while
/// parsing, before a tree exists. It leaves room for the deepest scene the loader accepts
/// (128 nested nodes, two JSON levels each).
inline constexpr int kJsonMaxDepth = 512;

/// What a JSON reader does with a key that appears twice in one object.
enum class DuplicateKeys {
  Refuse,  // an error: the file is refused (strict formats: level files, scripts)
  Warn,    // a warning; the last value wins (formats whose own rules allow it)
};

struct JsonTextOptions {
  int maxDepth = kJsonMaxDepth;
  DuplicateKeys duplicateKeys = DuplicateKeys::Refuse;
};

/// A fault or warning at a place in JSON text. Lines and columns count from 1, bytes from 0.
struct JsonTextIssue {
  std::size_t line = 0;
  std::size_t column = 0;
  std::size_t byte = 0;
  std::string message;  // one line, e.g. "the key \"speed\" appears twice in one object"

  /// "line 3, column 7: <message>"
  std::string Text() const;
};

/// Parses JSON text into `out` with a bound on nesting and a check for duplicate keys.
/// Returns false with `error` filled (syntax fault, number out of range, nesting too deep,
/// duplicate key) and leaves `out` null; warnings (duplicate keys under
/// `DuplicateKeys::Warn`) are appended to `warnings` when it is given. Never throws for bad
/// text. Use it for every JSON read from outside the program:
///
///     nlohmann::json doc;
///     JsonTextIssue error;
///     if (!ParseJsonText(text, doc, error))
///       Report(display + ": " + error.Text());   // "a.json: line 3, column 7: ..."
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextIssue& error,
                   const JsonTextOptions& options = {}, std::vector<JsonTextIssue>* warnings = nullptr);

}  // namespace rg
