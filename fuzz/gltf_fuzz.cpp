// Meshes are content files: any bytes, as a .gltf or (with the binary magic) a .glb, give a
// mesh or an error.
#include <cstring>

#include "FuzzSupport.h"
#include "platform/mesh/GltfLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const auto file = rg::fuzz::ScratchDir() / (binary ? "mesh.glb" : "mesh.gltf");
  rg::fuzz::WriteInput(file, data, size);
  rg::LoadGltfMesh(file.string(), "meshes/fuzz");
  return 0;
}
