#include "platform/core/JsonText.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace rg {

namespace {

using Json = nlohmann::json;

// Walks the text for the parser and keeps count of how far it has read, so that faults the
// builder finds itself (depth, duplicate keys) get a place too.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, std::size_t* consumed) : at_(at), consumed_(consumed) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    if (consumed_) ++*consumed_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_ = nullptr;
  std::size_t* consumed_ = nullptr;
};

JsonTextIssue IssueAt(std::string_view text, std::size_t byte, std::string message) {
  JsonTextIssue issue;
  issue.byte = std::min(byte, text.size());
  auto before = text.substr(0, issue.byte);
  issue.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  auto lineStart = before.rfind('\n');
  issue.column = issue.byte - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  issue.message = std::move(message);
  return issue;
}

// The library's message without its "[json.exception.parse_error.101] parse error at line
// 1, column 5: " preamble, since the issue carries its own place.
std::string LibraryMessage(const Json::exception& ex) {
  std::string what = ex.what();
  if (ex.id == 406) {  // "number overflow parsing '1e999'"
    auto quote = what.find('\'');
    std::string number = quote == std::string::npos ? "" : what.substr(quote);
    return "the number " + number + " is out of range for a 64-bit number";
  }
  auto tagEnd = what.find("] ");
  if (tagEnd != std::string::npos) what = what.substr(tagEnd + 2);
  auto column = what.find("column ");
  auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) what = what.substr(colon + 2);
  return what;
}

// Builds the tree as the library's own builder does, with the depth bound and the check for
// duplicate keys on the way. Returning false stops the parser at once.
class BoundedBuilder final : public nlohmann::json_sax<Json> {
 public:
  BoundedBuilder(std::string_view text, const std::size_t& consumed, Json& root, const JsonTextOptions& options,
                 std::vector<JsonTextIssue>* warnings)
      : text_(text), consumed_(consumed), root_(root), options_(options), warnings_(warnings) {}

  const JsonTextIssue& Error() const { return error_; }

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t& v) override { return Put(std::move(v)); }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    Json& object = *open_.back();
    auto it = object.find(k);
    if (it != object.end()) {
      std::string message = "the key \"" + k + "\" appears twice in one object";
      // The parser has just read the key's closing quote.
      std::size_t at = consumed_ > k.size() + 2 ? consumed_ - k.size() - 2 : 0;
      if (options_.duplicateKeys == DuplicateKeys::Refuse) return Fail(at, message + " (remove one)");
      if (warnings_) warnings_->push_back(IssueAt(text_, at, message + "; the last one is used"));
      *it = nullptr;
      slot_ = &*it;
      return true;
    }
    slot_ = &object[k];
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const Json::exception& ex) override {
    // A number out of range is named from its start; for other faults the library counts
    // the character it stopped at as read.
    std::size_t back = ex.id == 406 ? token.size() : 1;
    return Fail(position >= back ? position - back : 0, LibraryMessage(ex));
  }

 private:
  bool Fail(std::size_t byte, std::string message) {
    error_ = IssueAt(text_, byte, std::move(message));
    return false;
  }

  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }
  template <class V>
  bool Put(V&& value) {
    Place(Json(std::forward<V>(value)));
    return true;
  }

  bool Open(Json container) {
    if (static_cast<int>(open_.size()) >= options_.maxDepth)
      return Fail(consumed_ > 0 ? consumed_ - 1 : 0,
                  "values nest deeper than the limit of " + std::to_string(options_.maxDepth) + " levels");
    open_.push_back(Place(std::move(container)));
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  const std::size_t& consumed_;
  Json& root_;
  const JsonTextOptions& options_;
  std::vector<JsonTextIssue>* warnings_;
  std::vector<Json*> open_;  // the arrays and objects being filled, outermost first
  Json* slot_ = nullptr;     // the value of the key just read
  JsonTextIssue error_;
};

}  // namespace

std::string JsonTextIssue::Text() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

bool ParseJsonText(std::string_view text, Json& out, JsonTextIssue& error, const JsonTextOptions& options,
                   std::vector<JsonTextIssue>* warnings) {
  out = nullptr;
  std::size_t consumed = 0;
  Json root;
  BoundedBuilder builder(text, consumed, root, options, warnings);
  CountingIterator first(text.data(), &consumed), last(text.data() + text.size(), nullptr);
  bool ok = false;
  try {
    ok = Json::sax_parse(first, last, &builder, nlohmann::detail::input_format_t::json, true);
  } catch (const Json::exception& ex) {
    // The parser reports through the builder; this is a last guard, not the usual path.
    error = IssueAt(text, consumed, LibraryMessage(ex));
    return false;
  }
  if (!ok) {
    error = builder.Error();
    return false;
  }
  out = std::move(root);
  return true;
}

}  // namespace rg
