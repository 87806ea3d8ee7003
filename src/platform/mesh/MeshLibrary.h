#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/codec/ContentFolder.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshRef.h"

namespace rg {

/// The meshes that `MeshRef`s name: the built-in primitives and the glTF files of a content
/// folder, each file read once (or the copy the level's loading already read, when a ref
/// carries one). A file that fails is remembered with its error, so it is
/// read and reported once.
class MeshLibrary {
 public:
  /// Mesh files are looked up in `content`; without one only primitives resolve.
  explicit MeshLibrary(const ContentFolder* content = nullptr) : content_(content) {}

  /// The mesh of `ref`; null for an empty ref, or with `error` = "<file>: <what is wrong>".
  const Mesh* Get(const MeshRef& ref, std::string& error);

 private:
  struct Entry {
    std::unique_ptr<Mesh> mesh;
    std::string error;
  };
  const ContentFolder* content_;
  std::unordered_map<std::string, Entry> files_;
};

}  // namespace rg
