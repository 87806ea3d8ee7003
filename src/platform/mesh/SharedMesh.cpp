#include "platform/mesh/SharedMesh.h"

#include <typeindex>

#include "platform/codec/FieldCodecs.h"
#include "platform/mesh/Primitives.h"

namespace rg {
namespace detail {

std::shared_ptr<const Mesh> SharedPrimitive(PrimitiveMesh primitive) {
  const Mesh* mesh = Primitives::Shared(primitive);
  // The primitives' store keeps the mesh for the life of the program.
  return mesh ? std::shared_ptr<const Mesh>(mesh, [](const Mesh*) {}) : nullptr;
}

}  // namespace detail

bool FieldCodec<SharedMesh>::Load(SharedMesh& out, const Json& j, LoadContext& ctx, const std::string& path) {
  out = {};
  if (!FieldCodec<MeshRef>::Load(out.ref, j, ctx, path)) return false;
  if (out.ref.primitive != PrimitiveMesh::None) {
    out.mesh = detail::SharedPrimitive(out.ref.primitive);
  } else if (!out.ref.path.empty()) {
    // A failed load has reported its own error, naming the file.
    out.mesh = std::dynamic_pointer_cast<const Mesh>(ctx.LoadAsset(std::type_index(typeid(Mesh)), out.ref.path, path));
  }
  return true;
}

Json FieldCodec<SharedMesh>::Dump(const SharedMesh& m) { return FieldCodec<MeshRef>::Dump(m.ref); }

}  // namespace rg
