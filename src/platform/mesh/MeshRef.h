#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/codec/FieldCodec.h"

namespace rg {

class Mesh;

/// Meshes built into the engine, named in level files in lower case ("cube").
enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad, Torus };

/// Which mesh a node shows: a built-in primitive or a mesh file of the content folder.
struct MeshRef {
  MeshRef(PrimitiveMesh primitive_ = PrimitiveMesh::None, std::string path_ = {})
      : primitive(primitive_), path(std::move(path_)) {}

  PrimitiveMesh primitive = PrimitiveMesh::None;
  std::string path;  // content path of a mesh file when not a primitive
  /// The mesh file's geometry, once the level that names it has loaded (shared with the
  /// asset cache), so facilities without a content folder (painting) can use it.
  std::shared_ptr<const Mesh> loaded;

  bool Empty() const { return primitive == PrimitiveMesh::None && path.empty(); }
  /// A primitive name ("sphere") or a path ("meshes/knife.gltf": it has a '/' or a '.').
  static bool Parse(std::string_view text, MeshRef& out);
  /// The text that `Parse` reads back.
  std::string Text() const;
  /// Names the same mesh (the loaded copy is not compared).
  bool operator==(const MeshRef& other) const { return primitive == other.primitive && path == other.path; }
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
  static Json Dump(const MeshRef& m);
};

}  // namespace rg
