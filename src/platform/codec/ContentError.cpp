/*
 * Collects content faults in the order they are added, formats them as text, and builds the JSON
 * pointers that say where in a file a fault lies.
 */
#include "platform/codec/ContentError.h"

namespace rg {

std::string ContentError::Text() const {
  std::string out = file + ": ";
  if (!jsonPath.empty()) out += jsonPath + ": ";
  return out + message;
}

void ContentErrors::Add(std::string file, std::string jsonPath, std::string message) {
  errors_.push_back({std::move(file), std::move(jsonPath), std::move(message)});
}

std::vector<std::string> ContentErrors::Texts() const {
  std::vector<std::string> out;
  out.reserve(errors_.size());
  for (const auto& e : errors_) out.push_back(e.Text());
  return out;
}

std::string JsonPointer(const std::string& base, std::string_view key) {
  std::string out = base;
  out += '/';
  // Escaping one character at a time keeps the '~' of a fresh "~1" from being escaped again: key
  // "a/b~c" under "/nodes" gives "/nodes/a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string JsonPointer(const std::string& base, std::size_t index) { return base + "/" + std::to_string(index); }

}  // namespace rg
