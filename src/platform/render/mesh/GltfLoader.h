#pragma once
#include <memory>
#include <string>

#include "platform/render/mesh/Mesh.h"

namespace rg {

/// A loaded mesh, or why there is none.
struct MeshLoadResult {
  std::unique_ptr<Mesh> mesh;
  std::string error;  // "<file>: <what is wrong>" when `mesh` is null
};

/// Reads the triangle meshes of a glTF 2.0 file (.gltf with embedded or separate buffers, or
/// .glb) into one mesh: every primitive of the default scene, with the node transforms
/// applied, becomes one sub-mesh in the order the nodes are listed. glTF's right-handed axes
/// become ours by mirroring x, so a model's front (+z) stays its forward. `displayName` is
/// how errors name the file (the content path); it defaults to `path`.
MeshLoadResult LoadGltfMesh(const std::string& path, const std::string& displayName = {});

}  // namespace rg
