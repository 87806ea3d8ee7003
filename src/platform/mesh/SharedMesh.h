#pragma once
#include <memory>
#include <string>

#include "platform/codec/FieldCodec.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshRef.h"

namespace rg {

/// A mesh named in level data and resolved while the file loads: a built-in primitive
/// ("cube") or a glTF file of the content folder ("meshes/bun.gltf"), read once through the
/// asset database. Components that need the triangles themselves (a mesh collider) hold one.
struct SharedMesh {
  MeshRef ref;
  std::shared_ptr<const Mesh> mesh;  // null when `ref` is empty or could not be loaded

  bool Empty() const { return ref.Empty(); }
};

namespace detail {
/// The shared built-in mesh of `primitive`, owned by the primitives' store.
std::shared_ptr<const Mesh> SharedPrimitive(PrimitiveMesh primitive);
}  // namespace detail

template <>
struct FieldCodec<SharedMesh> {
  static std::string Expected() { return FieldCodec<MeshRef>::Expected(); }
  static bool Load(SharedMesh& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const SharedMesh& m);
};

}  // namespace rg
