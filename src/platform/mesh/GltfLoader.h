#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mesh/GltfFiles.h"
#include "platform/mesh/Mesh.h"

namespace rg {

/// A loaded mesh, or why there is none.
struct MeshLoadResult {
  std::unique_ptr<Mesh> mesh;
  std::string error;                  // "<file>: <what is wrong>" when `mesh` is null
  std::vector<std::string> warnings;  // "<file>: ..." for faults the format tolerates
};

/// Reads the triangle meshes of a glTF 2.0 file (.gltf, or .glb: told apart by the bytes)
/// into one mesh: every primitive of the default scene, with the node transforms applied,
/// becomes one sub-mesh in the order the nodes are listed. glTF's right-handed axes become
/// ours by mirroring x, so a model's front (+z) stays its forward. `displayName` is how
/// errors name the file; external buffers and images are read only as `files` allows (by
/// default none). Every fault of the bytes is an error in the result, never a crash.
MeshLoadResult ReadGltfMesh(std::string_view bytes, const std::string& displayName,
                            GltfFiles files = GltfFiles({}, {}));

/// Reads the glTF file at `path` (a regular file) as `ReadGltfMesh` does. Its buffers and
/// images are read beside it and may not leave `contentDir` (by default the file's own
/// folder). `displayName` defaults to `path`.
MeshLoadResult LoadGltfMesh(const std::string& path, const std::string& displayName = {},
                            const std::filesystem::path& contentDir = {});

}  // namespace rg
