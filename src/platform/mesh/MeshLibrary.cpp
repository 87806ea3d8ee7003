/*
 * Resolves a mesh reference to a pointer the caller does not own: a built-in primitive first, then
 * the copy the reference already carries, then a cache keyed by path. The first request for a path
 * fills its cache entry with either a mesh or an error. Later requests for that path replay the
 * entry without reading the file.
 */
#include "platform/mesh/MeshLibrary.h"

#include "platform/core/Log.h"
#include "platform/mesh/GltfLoader.h"
#include "platform/mesh/Primitives.h"

namespace rg {

const Mesh* MeshLibrary::Get(const MeshRef& ref, std::string& error) {
  error.clear();
  if (ref.primitive != PrimitiveMesh::None) return Primitives::Shared(ref.primitive);
  if (ref.path.empty()) return nullptr;
  if (ref.loaded) return ref.loaded.get();  // read with the level that names it
  auto it = files_.find(ref.path);
  if (it == files_.end()) {
    Entry e;
    std::filesystem::path file;
    std::string failure;
    std::string shown = content_ ? content_->Display(ref.path) : ref.path;
    std::string ext = std::filesystem::path(ref.path).extension().string();
    if (!content_) {
      e.error = shown + ": no content folder to read mesh files from";
    } else if (ext != ".gltf" && ext != ".glb") {
      e.error = shown + ": mesh files must be glTF 2.0 (.gltf or .glb)";
    } else if (!content_->Locate(ref.path, file, failure)) {
      e.error = shown + ": " + failure;
    } else {
      MeshLoadResult r = LoadGltfMesh(file.string(), shown, content_->Dir());
      for (const auto& w : r.warnings) Log::Warning(w);
      e.mesh = std::move(r.mesh);
      e.error = std::move(r.error);
    }
    // Failures are stored as well, with a null mesh. Entries are never removed, so a returned mesh
    // pointer stays valid while the library lives.
    it = files_.emplace(ref.path, std::move(e)).first;
  }
  error = it->second.error;
  return it->second.mesh.get();
}

}  // namespace rg
