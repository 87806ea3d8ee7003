/*
 * Converts mesh references to and from the text used in level data. Loading parses the string
 * first and then, for a file path, asks the load context for the mesh so the reference carries its
 * geometry. Dumping writes the name or path back, and an empty reference becomes null.
 */
#include "platform/mesh/MeshRef.h"

#include <array>
#include <typeindex>
#include <utility>

#include "platform/codec/FieldCodecs.h"
#include "platform/mesh/Mesh.h"

namespace rg {

namespace {
constexpr std::array<std::pair<const char*, PrimitiveMesh>, 7> kPrimitives = {{
    {"cube", PrimitiveMesh::Cube},
    {"sphere", PrimitiveMesh::Sphere},
    {"cylinder", PrimitiveMesh::Cylinder},
    {"capsule", PrimitiveMesh::Capsule},
    {"plane", PrimitiveMesh::Plane},
    {"quad", PrimitiveMesh::Quad},
    {"torus", PrimitiveMesh::Torus},
}};
}  // namespace

bool MeshRef::Parse(std::string_view text, MeshRef& out) {
  for (const auto& [name, kind] : kPrimitives)
    if (text == name) {
      out = {kind, {}};
      return true;
    }
  // A misspelt primitive such as "cubes" has neither character, so it is refused here rather than
  // taken for a file, and `out` keeps its old value.
  if (text.find_first_of("/.") == std::string_view::npos) return false;
  out = {PrimitiveMesh::None, std::string(text)};
  return true;
}

std::string MeshRef::Text() const {
  for (const auto& [name, kind] : kPrimitives)
    if (primitive == kind) return name;
  return path;
}

bool FieldCodec<MeshRef>::Load(MeshRef& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string() || !MeshRef::Parse(j.get<std::string>(), out)) return false;
  // A null result or an asset of another type leaves `loaded` null, yet the field itself still
  // counts as read.
  if (!out.path.empty())
    out.loaded = std::dynamic_pointer_cast<const Mesh>(ctx.LoadAsset(std::type_index(typeid(Mesh)), out.path, path));
  return true;
}

Json FieldCodec<MeshRef>::Dump(const MeshRef& m) { return m.Empty() ? Json() : Json(m.Text()); }

}  // namespace rg
