/*
 * Turns a glTF file into one mesh with world transforms baked into the vertices. The loader parses
 * the file, picks the root nodes and hands them to a builder, which walks each tree depth first
 * and appends every primitive it meets as a sub-mesh. Accessor data is checked and unpacked into
 * plain arrays before the mesh is touched. Normals that the file lacks are computed at the end,
 * once all the triangles are in place. Errors travel up as strings, where empty means success, and
 * the first one ends the load.
 */
#include "platform/render/mesh/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <exception>
#include <filesystem>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"

namespace rg {

namespace {

/// Textures are not part of a mesh: skip decoding images the file may carry.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
               int, void*) {
  // True tells tinygltf that the image was handled, so a file with textures still loads.
  return true;
}

/// Reads accessor `index` as `components` floats per element (float, or normalised
/// integers). Returns an empty string or what is wrong.
std::string ReadFloats(const tinygltf::Model& model, int index, int components, const char* what,
                       std::vector<float>& out) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    return std::string(what) + " names a missing accessor";
  const auto& acc = model.accessors[static_cast<std::size_t>(index)];
  if (acc.sparse.isSparse) return std::string(what) + " uses a sparse accessor, which is not supported";
  // The caller unpacks the result in fixed groups, so a two-part accessor given as POSITION has to
  // be refused here.
  if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type)) != components)
    return std::string(what) + " has the wrong element type";
  if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
    return std::string(what) + " has no buffer view";
  const auto& view = model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
    return std::string(what) + " names a missing buffer";
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  int compSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
  // When the view gives no stride, tinygltf returns the packed element size; an invalid layout
  // gives -1, which the next check catches.
  int stride = acc.ByteStride(view);
  if (compSize <= 0 || stride <= 0) return std::string(what) + " has an invalid component type or stride";
  std::size_t start = view.byteOffset + acc.byteOffset;
  std::size_t elem = static_cast<std::size_t>(compSize * components);
  // The last element needs only its own bytes, not a full stride. Three elements of 12 bytes at
  // stride 16 need 16 * 2 + 12 = 44 bytes, not 48. The test on `count` keeps `count - 1` from
  // wrapping around at zero, and the range must fit both the buffer and the view.
  if (acc.count > 0 &&
      (start + static_cast<std::size_t>(stride) * (acc.count - 1) + elem > buffer.size() ||
       acc.byteOffset + static_cast<std::size_t>(stride) * (acc.count - 1) + elem > view.byteLength))
    return std::string(what) + " reads past the end of its buffer";
  out.resize(acc.count * static_cast<std::size_t>(components));
  for (std::size_t i = 0; i < acc.count; ++i) {
    const unsigned char* p = buffer.data() + start + i * static_cast<std::size_t>(stride);
    for (int c = 0; c < components; ++c) {
      // Values are copied out with memcpy because an address inside a byte buffer need not be
      // aligned for a float or a 16-bit integer.
      const unsigned char* q = p + c * compSize;
      float v;
      switch (acc.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
        // The full integer range maps onto 0..1: 255 becomes 1.0 here, as 65535 does in the 16-bit
        // case.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = static_cast<float>(*q) / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, q, 2);
          v = static_cast<float>(s) / 65535.0f;
          break;
        }
        default: return std::string(what) + " must hold floats or normalised unsigned integers";
      }
      out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
    }
  }
  return {};
}

// Widens 8, 16 or 32-bit indices to 32 bits, with the same kind of range check as `ReadFloats`.
// The values are not compared with a vertex count here, since only `AddPrimitive` knows it.
std::string ReadIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size())) return "indices name a missing accessor";
  const auto& acc = model.accessors[static_cast<std::size_t>(index)];
  if (acc.type != TINYGLTF_TYPE_SCALAR || acc.sparse.isSparse) return "indices must be plain scalars";
  if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
    return "indices have no buffer view";
  const auto& view = model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return "indices name a missing buffer";
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
  int stride = acc.ByteStride(view);
  // Floats are turned away here; signed types have a valid size and get through, to be refused by
  // the default case of the switch below.
  if (size <= 0 || stride <= 0 || acc.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
    return "indices must be unsigned integers";
  std::size_t start = view.byteOffset + acc.byteOffset;
  if (acc.count > 0 && start + static_cast<std::size_t>(stride) * (acc.count - 1) + static_cast<std::size_t>(size) >
                           buffer.size())
    return "indices read past the end of their buffer";
  out.resize(acc.count);
  for (std::size_t i = 0; i < acc.count; ++i) {
    const unsigned char* p = buffer.data() + start + i * static_cast<std::size_t>(stride);
    switch (acc.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = *p; break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        out[i] = s;
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out[i], p, 4); break;
      default: return "indices must be unsigned integers";
    }
  }
  return {};
}

/// The local transform of a node in glTF's own axes.
Mat4 NodeMatrix(const tinygltf::Node& node) {
  // A full matrix takes precedence over separate translation, rotation and scale. Its 16 values
  // are copied in file order, so `Mat4::m` has to keep the column-major order that glTF uses.
  Mat4 m;
  if (node.matrix.size() == 16) {
    for (int i = 0; i < 16; ++i) m.m[static_cast<std::size_t>(i)] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  // Each property that the node leaves out keeps its starting value. glTF stores a rotation as x,
  // y, z, w, which is the order passed on here, and normalising stops a slightly off-length
  // quaternion from adding scale.
  Vec3 t, s = Vec3::One();
  Quat r;
  if (node.translation.size() == 3)
    t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
         static_cast<float>(node.translation[2])};
  if (node.scale.size() == 3)
    s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2])};
  if (node.rotation.size() == 4)
    r = Quat(static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
             static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))
            .Normalized();
  // Quaternion-to-matrix is the same algebra in either handedness.
  return Mat4::TRS(t, r, s);
}

// Expands the determinant of the upper-left 3x3 part along its first row. The sign is what matters
// to `AddPrimitive`: a scale of (-1, 1, 1) gives -1, meaning that the transform mirrors.
float Determinant3(const Mat4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Collects the primitives of all visited nodes in one mesh. It keeps a reference to the model,
// which must outlive it. After an error the mesh may be partly filled, so the builder should be
// dropped. `Finish` comes last and gives the mesh away, leaving nothing to add to.
class MeshBuilder {
 public:
  explicit MeshBuilder(const tinygltf::Model& model) : model_(model), mesh_(std::make_unique<Mesh>()) {}

  // Adds the node's own primitives first and then its children in listed order, which fixes the
  // order of the sub-meshes. The transform is passed down by value of the product parent * local,
  // so siblings do not affect each other.
  std::string AddNode(int index, const Mat4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size())) return "a node list names a missing node";
    // Roots start at depth 0, so 65 levels are accepted. Without this limit, a node that lists one
    // of its ancestors as a child would recurse without end.
    if (depth > 64) return "the node hierarchy is too deep (a cycle?)";
    const auto& node = model_.nodes[static_cast<std::size_t>(index)];
    Mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model_.meshes.size())) return "a node names a missing mesh";
      for (const auto& prim : model_.meshes[static_cast<std::size_t>(node.mesh)].primitives)
        if (std::string e = AddPrimitive(prim, world); !e.empty()) return e;
    }
    for (int child : node.children)
      if (std::string e = AddNode(child, world, depth + 1); !e.empty()) return e;
    return {};
  }

  std::string AddPrimitive(const tinygltf::Primitive& prim, const Mat4& world) {
    // tinygltf leaves the mode at -1 when it is unset; glTF's default is triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
      return "a primitive is not made of triangles (mode " + std::to_string(prim.mode) + ")";
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return "a primitive has no POSITION attribute";
    std::vector<float> p, n, uv;
    if (std::string e = ReadFloats(model_, pos->second, 3, "POSITION", p); !e.empty()) return e;
    std::size_t count = p.size() / 3;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
      if (std::string e = ReadFloats(model_, it->second, 3, "NORMAL", n); !e.empty()) return e;
      if (n.size() != p.size()) return "NORMAL and POSITION differ in count";
    }
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
      if (std::string e = ReadFloats(model_, it->second, 2, "TEXCOORD_0", uv); !e.empty()) return e;
      if (uv.size() / 2 != count) return "TEXCOORD_0 and POSITION differ in count";
    }
    std::vector<std::uint32_t> idx;
    if (prim.indices >= 0) {
      if (std::string e = ReadIndices(model_, prim.indices, idx); !e.empty()) return e;
    } else {
      // Without an index list the vertices are used in order, so 0, 1, 2 form the first triangle
      // and the code below needs no second path.
      idx.resize(count);
      for (std::size_t i = 0; i < count; ++i) idx[i] = static_cast<std::uint32_t>(i);
    }
    if (idx.size() % 3 != 0) return "a primitive's index count is not a multiple of 3";
    for (std::uint32_t i : idx)
      if (i >= count) return "an index points past the last vertex";

    // All checks are behind us, so a refused primitive leaves no vertices in the mesh. `base`
    // shifts the primitive's own indices to where its vertices land: after 24 earlier vertices,
    // its index 0 becomes 24.
    auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    // Normals need their own matrix because uneven scaling tilts them differently from points. Its
    // nine values are read column by column below, so entries 0, 3 and 6 make up the first row.
    auto nm = world.NormalMatrix();
    for (std::size_t i = 0; i < count; ++i) {
      Vec3 wp = world.MultiplyPoint3x4({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
      // x is negated after the whole node chain has been applied in glTF's axes, so the node
      // matrices need no conversion. Normals are mirrored in the same way below.
      mesh_->positions.push_back({-wp.x, wp.y, wp.z});
      if (n.empty()) {
        // The placeholder keeps normals in step with positions, and `Finish` adds the face normals
        // onto it.
        mesh_->normals.push_back({});
      } else {
        Vec3 v{n[i * 3], n[i * 3 + 1], n[i * 3 + 2]};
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
    // The start is taken before any index is appended, so the range covers exactly this
    // primitive's triangles.
    SubMesh sub{static_cast<std::uint32_t>(mesh_->indices.size()), static_cast<std::uint32_t>(idx.size())};
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      std::uint32_t a = base + idx[t], b = base + idx[t + 1], c = base + idx[t + 2];
      // With an identity transform the determinant is 1, so triangle (0, 1, 2) is stored as (0, 2,
      // 1). A node scaled by -1 on one axis keeps the file's order.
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
        // The cross product is twice the triangle's area in length, so adding it unnormalised
        // gives larger faces more weight: edges (2, 0, 0) and (0, 3, 0) give length 6 for an area
        // of 3. The corners were already reordered for the mirroring, so the result points to the
        // side that glTF treats as the front.
        Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        m.normals[a] += face;
        m.normals[b] += face;
        m.normals[c] += face;
      }
      // Runs only after all faces of the sub-mesh are summed. A vertex shared by several triangles
      // is normalised more than once, which does not change its direction.
      for (std::uint32_t t = s.indexStart; t < s.indexStart + s.indexCount; ++t)
        m.normals[m.indices[t]] = m.normals[m.indices[t]].Normalized();
    }
    return std::move(mesh_);
  }

 private:
  const tinygltf::Model& model_;
  std::unique_ptr<Mesh> mesh_;
  std::vector<SubMesh> needsNormals_;
};

}  // namespace

MeshLoadResult LoadGltfMesh(const std::string& path, const std::string& displayName) {
  const std::string& shown = displayName.empty() ? path : displayName;
  auto fail = [&](const std::string& why) { return MeshLoadResult{nullptr, shown + ": " + why}; };
  // With an error code the check reports a failure as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("the mesh file does not exist");

  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&SkipImage, nullptr);
  std::string err, warn;
  bool ok = false;
  std::string ext = std::filesystem::path(path).extension().string();
  // Exceptions raised while parsing become an ordinary error result, so the caller has one way to
  // learn of a bad file.
  try {
    ok = ext == ".glb" ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                       : loader.LoadASCIIFromFile(&model, &err, &warn, path);
  } catch (const std::exception& e) {
    return fail(std::string("not a readable glTF file: ") + e.what());
  }
  if (!ok) return fail("not a readable glTF file: " + (err.empty() ? std::string("unknown fault") : err));

  MeshBuilder builder(model);
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    // The default scene is -1 when the file names none; that, or an index out of range, falls back
    // to the first scene.
    int s = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()) ? model.defaultScene : 0;
    roots = model.scenes[static_cast<std::size_t>(s)].nodes;
  } else {
    for (int i = 0; i < static_cast<int>(model.nodes.size()); ++i) roots.push_back(i);
  }
  for (int r : roots)
    if (std::string e = builder.AddNode(r, Mat4::Identity(), 0); !e.empty()) return fail(e);
  auto mesh = builder.Finish();
  // Nodes without meshes, such as cameras or empty groups, are no error in themselves, so a file
  // made only of them is caught here.
  if (mesh->positions.empty()) return fail("the file holds no triangle mesh");
  mesh->name = std::filesystem::path(path).stem().string();
  if (std::string e = mesh->Validate(); !e.empty()) return fail(e);
  return {std::move(mesh), {}};
}

}  // namespace rg
