/*
 * Decides which external files the glTF parser may open and gives it callbacks that open no
 * others. `Approve` has to run on the parsed JSON before the parser does, because it fills
 * `approved_`, the set the callbacks consult. The lookup compares whole strings, so decoding and
 * joining must yield the very path the parser will ask for.
 */
#include "platform/mesh/GltfFiles.h"

#include <tiny_gltf.h>

#include <nlohmann/json.hpp>

#include "platform/codec/ContentFolder.h"
#include "platform/core/RegularFile.h"

namespace rg {

namespace fs = std::filesystem;

namespace {

// URIs are percent-encoded; the parser decodes them (its own way: '+' is a space, a bad hex
// digit counts as 0) before it opens a file, so the rules apply to the text decoded alike.
std::string PercentDecoded(const std::string& uri) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  std::string out;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '+') {
      out += ' ';
    } else if (uri[i] == '%' && i + 2 < uri.size()) {
      // "%20" gives 2 << 4 | 0 = 32, a space. A '%' with fewer than two characters after it is
      // kept as it is.
      out += static_cast<char>(hex(uri[i + 1]) << 4 | hex(uri[i + 2]));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

// The parser's way of joining its base folder and a URI, so that approved paths match.
std::string Joined(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Resolves symbolic links first, so a link inside the folder that points elsewhere counts as
// outside. For the folder /c, /c/m/a.bin becomes "m/a.bin" and passes, while /d/a.bin becomes
// "../d/a.bin" and fails. A path that cannot be resolved also counts as outside.
bool Inside(const fs::path& file, const fs::path& dir) {
  std::error_code ec;
  fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  std::string rel = real.lexically_relative(fs::weakly_canonical(dir, ec)).generic_string();
  return !ec && !rel.empty() && rel.rfind("..", 0) != 0;
}

}  // namespace

GltfFiles::GltfFiles(fs::path fileDir, fs::path contentDir)
    : fileDir_(std::move(fileDir)), contentDir_(std::move(contentDir)) {}

std::string GltfFiles::Approve(const nlohmann::json& doc) {
  if (!doc.is_object()) return {};
  for (const char* list : {"buffers", "images"}) {
    auto it = doc.find(list);
    if (it == doc.end() || !it->is_array()) continue;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& entry = (*it)[i];
      // Entries without a usable uri name no file to check; their structure is left to the parser.
      if (!entry.is_object() || !entry.contains("uri") || !entry["uri"].is_string()) continue;
      const std::string uri = entry["uri"].get<std::string>();
      // A data URI carries its bytes in itself, so no file is opened for it.
      if (uri.rfind("data:", 0) == 0) continue;
      if (std::string e = ApproveUri(uri); !e.empty())
        return std::string(list).substr(0, std::string(list).size() - 1) + " " + std::to_string(i) + ": uri '" + uri +
               "': " + e;
    }
  }
  return {};
}

std::string GltfFiles::ApproveUri(const std::string& uri) {
  if (contentDir_.empty()) return "this mesh may not read other files";
  const std::string path = PercentDecoded(uri);
  if (std::string why = ContentFolder::CheckPath(path); !why.empty()) return why;
  const std::string file = Joined(fileDir_.string(), path);
  std::error_code ec;
  if (!fs::exists(file, ec)) return "no such file beside the mesh";
  if (std::string why; !IsRegularFile(file, why)) return why;
  if (!Inside(file, contentDir_)) return "it leads out of the content folder";
  // The joined path is stored rather than the resolved one, since the parser asks for the former.
  approved_.insert(file);
  return {};
}

tinygltf::FsCallbacks GltfFiles::Callbacks() {
  tinygltf::FsCallbacks callbacks{};
  callbacks.FileExists = [](const std::string& file, void* self) {
    return static_cast<GltfFiles*>(self)->approved_.count(file) > 0;
  };
  // Returns the path untouched, because any expansion would make it miss the approved set.
  callbacks.ExpandFilePath = [](const std::string& file, void*) { return file; };
  callbacks.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* err, const std::string& file, void* self) {
    if (!static_cast<GltfFiles*>(self)->approved_.count(file)) {
      if (err) *err = "not one of the mesh's approved files";
      return false;
    }
    std::string contents, error;
    if (ReadRegularFile(file, contents, error) != FileRead::Ok) {
      if (err) *err = error.empty() ? "no such file" : error;
      return false;
    }
    out->assign(contents.begin(), contents.end());
    return true;
  };
  callbacks.WriteWholeFile = [](std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "meshes are never written";
    return false;
  };
  // The callbacks keep a bare pointer to this object, so it must neither move nor die while the
  // parser uses them.
  callbacks.user_data = this;
  return callbacks;
}

}  // namespace rg
