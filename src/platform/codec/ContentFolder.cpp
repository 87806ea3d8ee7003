/*
 * Turns content paths from level files into files on disk and parsed JSON. ReadJson first calls
 * Locate, which checks the text of the path with CheckPath and then what it names on disk; only
 * then is the file read and its text handed to ParseJson. A failing step ends the read with one
 * error recorded under the display name. The constructor prepares the two forms of the folder this
 * needs: a resolved one for the link check and a readable one for messages.
 */
#include "platform/codec/ContentFolder.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/JsonText.h"
#include "platform/core/RegularFile.h"

namespace rg {

namespace fs = std::filesystem;

ContentFolder::ContentFolder(fs::path dir) : dir_(std::move(dir)) {
  if (dir_.empty()) dir_ = ".";
  std::error_code ec;
  canonicalDir_ = fs::weakly_canonical(fs::absolute(dir_, ec), ec);
  if (ec) canonicalDir_ = dir_.lexically_normal();
  displayDir_ = dir_.lexically_normal().generic_string();
  fs::path cwd = fs::current_path(ec);
  if (!ec) {
    // With working directory /work, the folder /work/content is shown as "content". For
    // /data/content the relative form would be "../data/content", so the normalised path as given
    // is kept instead.
    fs::path rel = canonicalDir_.lexically_relative(fs::weakly_canonical(cwd, ec));
    std::string relText = rel.generic_string();
    if (!ec && !rel.empty() && relText.rfind("..", 0) != 0) displayDir_ = relText;
  }
  while (displayDir_.size() > 1 && displayDir_.back() == '/') displayDir_.pop_back();
}

std::string ContentFolder::Display(std::string_view contentPath) const {
  if (displayDir_ == ".") return std::string(contentPath);
  return displayDir_ + "/" + std::string(contentPath);
}

std::string ContentFolder::CheckPath(std::string_view path) {
  const std::string quoted = "'" + std::string(path) + "'";
  if (path.empty()) return "an empty path names no file";
  if (path.find('\0') != std::string_view::npos) return "a path may not contain a NUL byte";
  if (path.find('\\') != std::string_view::npos) return quoted + ": separate folders with '/', not '\\'";
  if (path.front() == '/' || (path.size() > 1 && path[1] == ':'))
    return quoted + ": absolute paths are refused; name the file relative to the content folder";
  std::size_t start = 0;
  // The '<=' makes a trailing slash visible: in "levels/" the slash is at 6, start becomes 7,
  // which is the size, and the empty last part is refused.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return quoted + ": '..' is refused: content paths stay inside the content folder";
    if (part.empty() || part == ".")
      return quoted + ": write content paths plainly, like 'recipes/burger.json' (no empty or '.' parts)";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

bool ContentFolder::Locate(std::string_view contentPath, fs::path& file, std::string& failure) const {
  failure = CheckPath(contentPath);
  if (!failure.empty()) return false;
  file = dir_ / fs::path(std::string(contentPath));
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    failure =
        "no file '" + std::string(contentPath) + "' in the content folder (looked for " + Display(contentPath) + ")";
    return false;
  }
  if (std::string why; !IsRegularFile(file, why)) {
    failure = "'" + std::string(contentPath) + "' is " + why + "; only regular files are read";
    return false;
  }
  // A link inside the folder may still lead out of it.
  fs::path real = fs::canonical(file, ec);
  if (ec) {
    failure = "cannot resolve '" + std::string(contentPath) + "': " + ec.message();
    return false;
  }
  // Comparing with the resolved folder lets a content folder that is itself reached through a link
  // still match. A link from /work/content/a.json to /work/other.json gives "../other.json" and is
  // refused; an empty result means the two paths have no relative form.
  auto rel = real.lexically_relative(canonicalDir_).generic_string();
  if (rel.empty() || rel.rfind("..", 0) == 0) {
    failure = "'" + std::string(contentPath) + "' leads out of the content folder through a link";
    return false;
  }
  return true;
}

bool ContentFolder::ReadJson(std::string_view contentPath, nlohmann::json& out, ContentErrors& errors) const {
  const std::string display = Display(contentPath);
  fs::path file;
  std::string failure;
  if (!Locate(contentPath, file, failure)) {
    errors.Add(display, "", failure);
    return false;
  }
  std::string text;
  if (ReadRegularFile(file, text, failure) != FileRead::Ok) {
    errors.Add(display, "", "cannot read the file: " + failure);
    return false;
  }
  return ParseJson(text, display, out, errors);
}

bool ContentFolder::ParseJson(std::string_view text, const std::string& display, nlohmann::json& out,
                              ContentErrors& errors) {
  JsonTextIssue error;
  if (ParseJsonText(text, out, error)) return true;
  errors.Add(display, "", "malformed JSON at " + error.Text() + " (byte " + std::to_string(error.byte) + ")");
  return false;
}

}  // namespace rg
