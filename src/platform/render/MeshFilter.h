#pragma once
#include <string>
#include <string_view>

#include "platform/assets/FieldCodec.h"
#include "platform/scene/Component.h"

namespace rg {

/// Meshes built into the engine, named in level files in lower case ("cube").
enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad, Torus };

/// Which mesh a node shows: a built-in primitive or a mesh file of the content folder.
struct MeshRef {
  PrimitiveMesh primitive = PrimitiveMesh::None;
  std::string path;  // content path of a mesh file when not a primitive

  bool Empty() const { return primitive == PrimitiveMesh::None && path.empty(); }
  /// A primitive name ("sphere") or a path ("meshes/knife.gltf": it has a '/' or a '.').
  static bool Parse(std::string_view text, MeshRef& out);
  /// The text that `Parse` reads back.
  std::string Text() const;
  bool operator==(const MeshRef&) const = default;
};

/// The mesh of a node, drawn by the `MeshRenderer` beside it.
class MeshFilter : public Component {
 public:
  MeshRef mesh;
};

template <>
struct FieldCodec<MeshRef> {
  static std::string Expected() {
    return "a primitive (cube, sphere, cylinder, capsule, plane, quad, torus) or a mesh path "
           "\"meshes/x.gltf\"";
  }
  /// A mesh path is loaded on the spot, so that a missing or broken mesh file is an error of
  /// the level that names it.
  static bool Load(MeshRef& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const MeshRef& m) { return m.Empty() ? Json() : Json(m.Text()); }
};

}  // namespace rg
