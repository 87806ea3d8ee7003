#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

namespace tinygltf {
struct FsCallbacks;
}

namespace rg {

/// The files a glTF file may read besides itself: the buffers and images its URIs name,
/// relative to its own folder, as plain paths (no absolute path, no '..') that stay inside
/// the content folder, each a regular file. The glTF parser reads files only through
/// `Callbacks()`, which opens exactly the files `Approve` let through.
class GltfFiles {
 public:
  /// `fileDir`: the folder of the glTF file; `contentDir`: the folder nothing may leave.
  /// Both empty: no external file may be read (bytes that come from nowhere on disk).
  GltfFiles(std::filesystem::path fileDir, std::filesystem::path contentDir);

  /// Checks every external URI of the parsed glTF document `doc`; empty or, in one line,
  /// what is wrong with the first that fails ("buffer 0: uri '../a.bin': ...").
  std::string Approve(const nlohmann::json& doc);
  /// The folder to hand the parser as its base.
  std::string BaseDir() const { return fileDir_.string(); }
  /// File access for the parser, limited to the approved files.
  tinygltf::FsCallbacks Callbacks();

 private:
  std::string ApproveUri(const std::string& uri);

  std::filesystem::path fileDir_;
  std::filesystem::path contentDir_;
  std::set<std::string> approved_;  // paths as the parser will ask for them
};

}  // namespace rg
