#include "platform/render/mesh/SharedMesh.h"

#include "platform/render/mesh/Primitives.h"

namespace rg::detail {

std::shared_ptr<const Mesh> SharedPrimitive(PrimitiveMesh primitive) {
  const Mesh* mesh = Primitives::Shared(primitive);
  // The primitives' store keeps the mesh for the life of the program.
  return mesh ? std::shared_ptr<const Mesh>(mesh, [](const Mesh*) {}) : nullptr;
}

}  // namespace rg::detail
