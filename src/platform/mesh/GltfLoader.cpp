/*
 * Turns the bytes of a glTF file into one `Mesh`. `ReadGltfMesh` finds the JSON, parses it under
 * its own limits, checks required extensions and external files, and only then lets tinygltf parse
 * the same bytes. A `MeshBuilder` next walks the node tree from the scene's roots, appends the
 * primitives it meets to one shared mesh and at the end computes the normals that were not given.
 * Helpers report failure as a string, empty for success, and the first failure ends the load.
 * `LoadGltfMesh` puts reading the file from disk in front of this.
 */
#include "platform/mesh/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/RegularFile.h"
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/mesh/GltfAccessor.h"

namespace rg {

namespace {

/// Textures are not part of a mesh: skip decoding images the file may carry.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Reporting success makes the parser carry on as if the image had been decoded.
  return true;
}

/// The local transform of a node in glTF's own axes.
Mat4 NodeMatrix(const tinygltf::Node& node) {
  Mat4 m;
  // A full matrix wins over separate translation, rotation and scale. It is copied index for
  // index, which relies on `Mat4` keeping its elements in glTF's column-by-column order.
  if (node.matrix.size() == 16) {
    for (int i = 0; i < 16; ++i)
      m.m[static_cast<std::size_t>(i)] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  Vec3 t, s = Vec3::One();
  Quat r;
  if (node.translation.size() == 3)
    t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
         static_cast<float>(node.translation[2])};
  if (node.scale.size() == 3)
    s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2])};
  // glTF stores x, y, z, w in this order. Normalizing keeps a rotation that is not quite of unit
  // length from scaling the node as well.
  if (node.rotation.size() == 4)
    r = Quat(static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
             static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))
            .Normalized();
  // Quaternion-to-matrix is the same algebra in either handedness.
  return Mat4::TRS(t, r, s);
}

// Determinant of the upper left 3x3 part, expanded along the first row. `AddPrimitive` uses only
// its sign, which is negative when the transform mirrors.
float Determinant3(const Mat4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Whole meshes are bounded as well: one accessor may be shared by many primitives.
constexpr std::size_t kMaxMeshVertices = std::size_t{1} << 22;
// Both limits lie far below 2^32, so the 32-bit index arithmetic in `AddPrimitive` cannot wrap.
constexpr std::size_t kMaxMeshIndices = std::size_t{1} << 24;

// Extensions a file may require: quantized attributes are integer accessors, read as such.
const char* const kSupportedExtensions[] = {"KHR_mesh_quantization"};

// Gathers primitives into one mesh. Call `AddNode` for each root, then `Finish` once, which gives
// the mesh away. After an error the mesh may hold the primitives added before it, so the builder
// should be dropped.
class MeshBuilder {
 public:
  explicit MeshBuilder(const tinygltf::Model& model)
      : model_(model), mesh_(std::make_unique<Mesh>()), visited_(model.nodes.size(), false) {}

  // Adds the node's own primitives before its children, depth first; this fixes the order of the
  // sub-meshes.
  std::string AddNode(int index, const Mat4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()))
      return "a node list names node " + std::to_string(index) + ", which does not exist";
    if (visited_[static_cast<std::size_t>(index)])
      return "node " + std::to_string(index) + " appears twice in the node hierarchy (glTF nodes form a tree)";
    // Marks are never taken back, not even between roots, so a cycle ends at its first repeated
    // node and no node is added twice.
    visited_[static_cast<std::size_t>(index)] = true;
    // Bounds the recursion, and with it the stack. Roots have depth 0.
    if (depth > 64) return "the node hierarchy is deeper than 64 levels";
    const auto& node = model_.nodes[static_cast<std::size_t>(index)];
    // The node's own transform applies first, then its parent's.
    Mat4 world = parent * NodeMatrix(node);
    // A negative value means the node has no mesh and only places its children. A mesh named by
    // several nodes is appended once for each, with that node's transform.
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model_.meshes.size()))
        return "node " + std::to_string(index) + " names mesh " + std::to_string(node.mesh) + ", which does not exist";
      const auto& mesh = model_.meshes[static_cast<std::size_t>(node.mesh)];
      for (std::size_t p = 0; p < mesh.primitives.size(); ++p)
        if (std::string e = AddPrimitive(mesh.primitives[p], world); !e.empty())
          return "mesh " + std::to_string(node.mesh) + (mesh.name.empty() ? "" : " ('" + mesh.name + "')") +
                 ", primitive " + std::to_string(p) + ": " + e;
    }
    for (int child : node.children)
      if (std::string e = AddNode(child, world, depth + 1); !e.empty()) return e;
    return {};
  }

  std::string AddPrimitive(const tinygltf::Primitive& prim, const Mat4& world) {
    // The parser leaves -1 where the file gives no mode, and glTF's default is triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
      return "not made of triangles (mode " + std::to_string(prim.mode) + ")";
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return "no POSITION attribute";
    std::vector<float> p, n, uv;
    if (std::string e = ReadAccessorFloats(model_, pos->second, 3, p); !e.empty()) return "POSITION " + e;
    std::size_t count = p.size() / 3;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
      if (std::string e = ReadAccessorFloats(model_, it->second, 3, n); !e.empty()) return "NORMAL " + e;
      if (n.size() != p.size()) return "NORMAL and POSITION differ in count";
    }
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
      if (std::string e = ReadAccessorFloats(model_, it->second, 2, uv); !e.empty()) return "TEXCOORD_0 " + e;
      if (uv.size() / 2 != count) return "TEXCOORD_0 and POSITION differ in count";
    }
    std::vector<std::uint32_t> idx;
    if (prim.indices >= 0) {
      if (std::string e = ReadAccessorIndices(model_, prim.indices, idx); !e.empty()) return "indices " + e;
    } else {
      // Without indices the vertices form triangles in the order they are stored: 0, 1, 2, then 3,
      // 4, 5.
      idx.resize(count);
      for (std::size_t i = 0; i < count; ++i) idx[i] = static_cast<std::uint32_t>(i);
    }
    if (idx.size() % 3 != 0) return "the index count " + std::to_string(idx.size()) + " is not a multiple of 3";
    // Checked against this primitive's own count, before `base` is added; otherwise a bad index
    // could land unnoticed on a vertex of another primitive.
    for (std::uint32_t i : idx)
      if (i >= count)
        return "index " + std::to_string(i) + " points past the last vertex (" + std::to_string(count) + ")";
    // Neither subtraction can wrap, because earlier primitives passed this same check. Nothing has
    // been appended so far, so a primitive that fails leaves the mesh as it was.
    if (count > kMaxMeshVertices - mesh_->positions.size() || idx.size() > kMaxMeshIndices - mesh_->indices.size())
      return "the mesh grows past the limit of " + std::to_string(kMaxMeshVertices) + " vertices or " +
             std::to_string(kMaxMeshIndices) + " indices";

    // The primitive's indices start at 0 and are shifted by the vertices already present: with 24
    // of them, index 2 becomes 26.
    auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    // Normals need their own matrix, since under uneven scaling the plain transform would tilt
    // them off their surface.
    auto nm = world.NormalMatrix();
    for (std::size_t i = 0; i < count; ++i) {
      Vec3 wp = world.MultiplyPoint3x4({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
      mesh_->positions.push_back({-wp.x, wp.y, wp.z});
      if (n.empty()) {
        // Keeps normals and positions equal in length; `Finish` adds the face normals onto this
        // entry.
        mesh_->normals.push_back({});
      } else {
        Vec3 v{n[i * 3], n[i * 3 + 1], n[i * 3 + 2]};
        // The nine values are stored column by column, so the first row is nm[0], nm[3], nm[6].
        Vec3 wn{nm[0] * v.x + nm[3] * v.y + nm[6] * v.z, nm[1] * v.x + nm[4] * v.y + nm[7] * v.z,
                nm[2] * v.x + nm[5] * v.y + nm[8] * v.z};
        wn = wn.Normalized();
        mesh_->normals.push_back({-wn.x, wn.y, wn.z});
      }
      // glTF counts v from the top of an image; ours counts from the bottom.
      mesh_->uvs.push_back(uv.empty() ? Vec2{} : Vec2{uv[i * 2], 1.0f - uv[i * 2 + 1]});
    }
    // Mirroring x reverses every triangle's turn; a mirroring node transform reverses it back.
    bool swap = Determinant3(world) > 0;
    // Taken before the indices are appended, so the current end of the list is this sub-mesh's
    // start.
    SubMesh sub{static_cast<std::uint32_t>(mesh_->indices.size()), static_cast<std::uint32_t>(idx.size())};
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      std::uint32_t a = base + idx[t], b = base + idx[t + 1], c = base + idx[t + 2];
      // Under an identity transform the determinant is 1 and triangle 0, 1, 2 becomes 0, 2, 1.
      // With x scaled by -1 it is -1, and the order stays.
      if (swap) std::swap(b, c);
      mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    mesh_->subMeshes.push_back(sub);
    if (n.empty()) needsNormals_.push_back(sub);
    return {};
  }

  /// Primitives without normals get them from their faces, area-weighted.
  std::unique_ptr<Mesh> Finish() {
    auto& m = *mesh_;
    for (const SubMesh& s : needsNormals_) {
      for (std::uint32_t t = s.indexStart; t + 2 < s.indexStart + s.indexCount; t += 3) {
        std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // The cross product is twice as long as the triangle's area, so larger faces weigh more:
        // legs of 2 and 3 at a right angle give length 6 for an area of 3.
        Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        m.normals[a] += face;
        m.normals[b] += face;
        m.normals[c] += face;
      }
      // Needs a loop of its own: normalizing before all faces are summed would spoil the weights.
      // A shared vertex is normalized more than once, which leaves its direction alone.
      for (std::uint32_t t = s.indexStart; t < s.indexStart + s.indexCount; ++t)
        m.normals[m.indices[t]] = m.normals[m.indices[t]].Normalized();
    }
    return std::move(mesh_);
  }

 private:
  const tinygltf::Model& model_;
  std::unique_ptr<Mesh> mesh_;
  // Index ranges of the primitives that came without normals. Primitives share no vertices, so
  // filling these in leaves given normals untouched.
  std::vector<SubMesh> needsNormals_;
  std::vector<bool> visited_;
};

// The JSON chunk of a binary glTF file (.glb), or why there is none.
std::string GlbJson(std::string_view bytes, std::string_view& json) {
  // Does no bounds check; the size test below must come before its first use.
  auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  if (bytes.size() < 20) return "a binary glTF file needs at least 20 bytes of header";
  if (u32(4) != 2) return "binary glTF version " + std::to_string(u32(4)) + " is not supported (2 is)";
  if (u32(8) != bytes.size())
    return "the header gives a length of " + std::to_string(u32(8)) + " bytes, the file has " +
           std::to_string(bytes.size());
  if (u32(16) != 0x4E4F534Au) return "the first chunk of a binary glTF file must be its JSON";
  // The header and the chunk's own length and type take 20 bytes. The size test above keeps this
  // subtraction from wrapping.
  if (u32(12) > bytes.size() - 20) return "the JSON chunk runs past the end of the file";
  // A view into the caller's bytes, not a copy.
  json = bytes.substr(20, u32(12));
  return {};
}

// What the parser's own message means, in one line.
std::string OneLine(const std::string& text) {
  // "a\r\nb\n" becomes "a; b": carriage returns are dropped and trailing separators trimmed.
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "; ";
    else
      out += c;
  }
  while (!out.empty() && (out.back() == ';' || out.back() == ' ')) out.pop_back();
  return out.empty() ? "no reason given" : out;
}

std::string UnsupportedExtension(const nlohmann::json& doc) {
  // Only required extensions are looked at, so a file that merely uses others still loads.
  auto it = doc.find("extensionsRequired");
  if (it == doc.end()) return {};
  if (!it->is_array()) return "extensionsRequired must be a list of names";
  for (const auto& name : *it) {
    if (!name.is_string()) return "extensionsRequired must be a list of names";
    bool known = false;
    for (const char* supported : kSupportedExtensions) known = known || name.get<std::string>() == supported;
    if (!known)
      return "the file requires the glTF extension " + name.get<std::string>() +
             ", which this loader does not support (it supports KHR_mesh_quantization)";
  }
  return {};
}

}  // namespace

MeshLoadResult ReadGltfMesh(std::string_view bytes, const std::string& displayName, GltfFiles files) {
  MeshLoadResult result;
  // Drops any mesh built so far, so a failed result carries only its error and the warnings
  // gathered up to then. It moves `result` away, so its value must be returned at once.
  auto fail = [&](const std::string& why) {
    result.mesh.reset();
    result.error = displayName + ": " + why;
    return std::move(result);
  };
  if (bytes.size() > kMaxReadBytes)
    return fail("the file is larger than the limit of " + std::to_string(kMaxReadBytes) + " bytes");
  const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
  std::string_view jsonText = bytes;
  if (binary)
    if (std::string e = GlbJson(bytes, jsonText); !e.empty()) return fail("not a readable binary glTF file: " + e);

  // The parser recurses into arbitrary "extras": its JSON is bounded before it sees it.
  nlohmann::json doc;
  JsonTextIssue error;
  std::vector<JsonTextIssue> warnings;
  JsonTextOptions options;
  options.duplicateKeys = DuplicateKeys::Warn;  // JSON allows them; glTF does not forbid them
  if (!ParseJsonText(jsonText, doc, error, options, &warnings))
    return fail("not a glTF file: malformed JSON at " + error.Text());
  for (const auto& w : warnings) result.warnings.push_back(displayName + ": " + w.Text());
  if (!doc.is_object()) return fail("not a glTF file: the JSON is not an object");
  if (std::string e = UnsupportedExtension(doc); !e.empty()) return fail(e);
  // Has to come before the parser runs, since its callbacks refuse whatever has not been approved.
  if (std::string e = files.Approve(doc); !e.empty()) return fail(e);

  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&SkipImage, nullptr);
  loader.SetFsCallbacks(files.Callbacks());
  std::string err, warn;
  bool ok = false;
  try {
    const auto size = static_cast<unsigned int>(bytes.size());
    // The parser gets the whole input rather than `jsonText`, because a binary file's buffer data
    // follows the JSON chunk.
    ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                              size, files.BaseDir())
                : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, files.BaseDir());
  } catch (const std::exception& e) {
    return fail(std::string("the glTF structure is invalid: ") + OneLine(e.what()));
  }
  if (!ok) return fail("the glTF structure is invalid: " + OneLine(err));

  MeshBuilder builder(model);
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    // A default scene that is absent or out of range falls back to the first one.
    int s =
        model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()) ? model.defaultScene : 0;
    roots = model.scenes[static_cast<std::size_t>(s)].nodes;
  } else {
    for (int i = 0; i < static_cast<int>(model.nodes.size()); ++i) roots.push_back(i);
  }
  for (int r : roots)
    if (std::string e = builder.AddNode(r, Mat4::Identity(), 0); !e.empty()) return fail(e);
  result.mesh = builder.Finish();
  if (result.mesh->positions.empty()) return fail("the file holds no triangle mesh");
  // "props/crate.glb" gives the name "crate".
  result.mesh->name = std::filesystem::path(displayName).stem().string();
  // Finite accessor values can still overflow when a node transform is applied; the check for
  // finite positions catches that here.
  if (std::string e = result.mesh->Validate(); !e.empty()) return fail(e);
  return result;
}

MeshLoadResult LoadGltfMesh(const std::string& path, const std::string& displayName,
                            const std::filesystem::path& contentDir) {
  const std::string& shown = displayName.empty() ? path : displayName;
  std::string bytes, error;
  switch (ReadRegularFile(path, bytes, error)) {
    case FileRead::Missing:
      return {nullptr, shown + ": the mesh file does not exist", {}};
    case FileRead::Failed:
      return {nullptr, shown + ": cannot read the mesh file: " + error, {}};
    case FileRead::Ok:
      break;
  }
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  // A bare file name has no parent path. Left empty, it could also become the content folder, and
  // then every external file would be refused.
  if (dir.empty()) dir = ".";
  return ReadGltfMesh(bytes, shown, GltfFiles(dir, contentDir.empty() ? dir : contentDir));
}

}  // namespace rg
