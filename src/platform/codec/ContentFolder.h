#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/codec/ContentError.h"

namespace rg {

/// The folder that level files name their files relative to. Content paths come from
/// files, so they are checked before use: plain relative paths that stay inside the folder.
class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path dir);

  const std::filesystem::path& Dir() const { return dir_; }
  /// How messages name a content file: through the folder as seen from the working
  /// directory ("content/levels/a.json"), so that the user can open it.
  std::string Display(std::string_view contentPath) const;
  /// Why `contentPath` is not an acceptable content path, or empty when it is one.
  static std::string CheckPath(std::string_view contentPath);
  /// The file of a content path; false with the reason in `failure` when the path is
  /// refused or names no file.
  bool Locate(std::string_view contentPath, std::filesystem::path& file, std::string& failure) const;
  /// Reads and parses a JSON file of the folder; faults (missing, unreadable, malformed with
  /// its line, column and byte offset) go to `errors` under the file's name.
  bool ReadJson(std::string_view contentPath, nlohmann::json& out, ContentErrors& errors) const;
  /// Parses JSON text; a syntax fault goes to `errors` under `display`.
  static bool ParseJson(std::string_view text, const std::string& display, nlohmann::json& out, ContentErrors& errors);

 private:
  std::filesystem::path dir_;
  std::filesystem::path canonicalDir_;
  std::string displayDir_;
};

}  // namespace rg
