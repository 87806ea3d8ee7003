#include "platform/services/StoredSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/DurableFile.h"

namespace rg {

namespace {

/// The value of an entry as an int, or why it cannot be one.
std::optional<int> AsInt(const nlohmann::json& value, std::string& why) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(kMax)) return static_cast<int>(v);
  } else if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v >= kMin && v <= kMax) return static_cast<int>(v);
  } else if (value.is_number_float()) {
    // Integers beyond 64 bits arrive as doubles; name them by what is wrong with them.
    double v = value.get<double>();
    bool whole = std::isfinite(v) && std::trunc(v) == v;
    why = whole && (v < kMin || v > kMax) ? "is outside the 32-bit integer range"
                                          : "is a floating-point number, not an integer";
    return std::nullopt;
  } else {
    std::string type = value.type_name();
    const char* article = value.is_null() ? "" : (type[0] == 'a' || type[0] == 'o') ? "an " : "a ";
    why = "is " + (article + type) + ", not an integer";
    return std::nullopt;
  }
  why = "is outside the 32-bit integer range";
  return std::nullopt;
}

/// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string ParseErrorText(const nlohmann::json::parse_error& e) {
  std::string text = e.what();
  auto tagEnd = text.find("] ");
  return tagEnd == std::string::npos ? text : text.substr(tagEnd + 2);
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

std::filesystem::path StoredSettings::FilePath() const {
  return directory_.empty() ? std::filesystem::path() : directory_ / kFileName;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool StoredSettings::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

void StoredSettings::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  Save();
}

void StoredSettings::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  if (!directory_.empty()) Load();
}

void StoredSettings::Load() {
  const auto file = FilePath();
  std::string text, problem;
  switch (ReadWholeFile(file, text, problem)) {
    case ReadResult::Missing:
      return;
    case ReadResult::Failed:
      break;
    case ReadResult::Ok: {
      nlohmann::json json;
      try {
        json = nlohmann::json::parse(text);
      } catch (const nlohmann::json::parse_error& e) {
        problem = "not valid JSON (" + ParseErrorText(e) + ")";
        break;
      }
      if (!json.is_object()) {
        problem = std::string("expected a JSON object, got ") + json.type_name();
        break;
      }
      std::map<std::string, int, std::less<>> read;
      for (const auto& [key, value] : json.items()) {
        std::string why;
        auto v = AsInt(value, why);
        if (!v) {
          problem = "the value of \"" + key + "\" " + why;
          break;
        }
        read.emplace(key, *v);
      }
      if (problem.empty()) {
        values_ = std::move(read);
        return;
      }
      break;
    }
  }
  // Moving the file aside keeps it for a human to look at, and stops the next write from
  // silently destroying what may still be recoverable by hand.
  std::filesystem::path aside;
  std::string moveError;
  std::string fate = MoveAside(file, aside, moveError)
                         ? "moved it to '" + aside.string() + "'"
                         : "could not move it aside (" + moveError + ")";
  Log::Warning(Log::Cat("settings file '", file.string(), "' is unreadable: ", problem, "; ", fate,
                        "; using the defaults"));
}

void StoredSettings::Save() {
  if (directory_.empty()) return;
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) json[key] = value;
  std::string error;
  if (!EnsureDirectory(directory_, error) ||
      !WriteFileAtomically(
          FilePath(), json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
          error)) {
    Log::Error("cannot save settings: " + error + "; the change holds only until the game ends");
  }
}

StoredSettings& StoredSettings::Instance() {
  static StoredSettings instance;
  return instance;
}

}  // namespace rg
