#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

/// One fault in a content file: the file as the user sees it, a JSON pointer into it (empty
/// for faults of the whole file) and what is wrong.
struct ContentError {
  std::string file;
  std::string jsonPath;
  std::string message;

  /// "content/levels/a.json: /nodes/2/components/0/speed: expected a number, got ..."
  std::string Text() const;
};

/// The faults found while reading content; loading goes on after a fault so that one pass
/// reports them all.
class ContentErrors {
 public:
  void Add(std::string file, std::string jsonPath, std::string message);
  const std::vector<ContentError>& All() const { return errors_; }
  std::size_t Count() const { return errors_.size(); }
  bool Empty() const { return errors_.empty(); }
  /// Texts of all faults, one per entry.
  std::vector<std::string> Texts() const;

 private:
  std::vector<ContentError> errors_;
};

/// Appends a key to a JSON pointer, escaping '~' and '/' as JSON pointers require.
std::string JsonPointer(const std::string& base, std::string_view key);
std::string JsonPointer(const std::string& base, std::size_t index);

}  // namespace rg
