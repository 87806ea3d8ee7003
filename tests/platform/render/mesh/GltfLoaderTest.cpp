/*
 * Builds a tiny glTF file in memory, writes it to the test temp directory and loads it with
 * LoadGltfMesh. TriangleFile packs the vertex data with Append, embeds it through Base64 as a data
 * URI and returns the JSON tree. The good-file test loads that tree unchanged and checks axes, uvs
 * and winding. The error test breaks one aspect of it per case and looks for the matching message.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <functional>

#include "platform/render/mesh/GltfLoader.h"

namespace rg {
namespace {

using nlohmann::json;

// Packs up to three bytes into 24 bits and emits them as four 6-bit letters, with '=' for the
// bytes that are not there. A lone 0x4D gives v = 0x4D0000, so the letters 19 and 16, and the
// result "TQ==".
std::string Base64(const std::vector<unsigned char>& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// Appends the raw bytes of each value in the machine's own byte order; glTF expects little-endian.
// Callers must name T: deduced from whole-number literals it would be int, and the bytes would not
// be floats.
template <class T>
void Append(std::vector<unsigned char>& buf, std::initializer_list<T> values) {
  for (T v : values) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    buf.insert(buf.end(), b, b + sizeof(T));
  }
}

/// One triangle (0,0,0) (1,0,0) (0,1,0) facing glTF's +z, used by two primitives of one mesh:
/// the first with normals, uvs and indices, the second with positions only. The node moves
/// it 2 along z.
json TriangleFile() {
  std::vector<unsigned char> buf;
  Append<float>(buf, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions, 36 bytes
  Append<float>(buf, {0, 0, 1, 0, 0, 1, 0, 0, 1});  // normals, 36
  Append<float>(buf, {0, 0, 1, 0, 0, 1});           // uvs, 24
  // The fourth value only rounds the buffer up from 102 to 104 bytes; the index view below covers
  // 6 bytes and the accessor counts 3 indices.
  Append<std::uint16_t>(buf, {0, 1, 2, 0});         // indices + padding, 8
  json j;
  j["asset"] = {{"version", "2.0"}};
  j["buffers"] = json::array({{{"byteLength", buf.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buf)}}});
  j["bufferViews"] = json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                                  {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
                                  {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 24}},
                                  {{"buffer", 0}, {"byteOffset", 96}, {"byteLength", 6}}});
  // The component types must agree with the types given to Append: 5126 is float, 5123 is an
  // unsigned 16-bit integer.
  j["accessors"] = json::array({{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                                {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                                {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
                                {{"bufferView", 3}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}});
  j["meshes"] = json::array({{{"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                                                           {"indices", 3}},
                                                          {{"attributes", {{"POSITION", 0}}}}})}}});
  j["nodes"] = json::array({{{"mesh", 0}, {"translation", {0, 0, 2}}}});
  j["scenes"] = json::array({{{"nodes", {0}}}});
  j["scene"] = 0;
  return j;
}

// The temporary stream is destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is returned.
std::string Write(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(GltfLoaderTest, ReadsPrimitivesAsSubMeshesInOurAxes) {
  std::string path = Write("triangle.gltf", TriangleFile().dump());
  MeshLoadResult r = LoadGltfMesh(path, "meshes/triangle.gltf");
  ASSERT_NE(r.mesh, nullptr) << r.error;
  const Mesh& m = *r.mesh;
  ASSERT_EQ(m.SubMeshCount(), 2);
  // Both primitives read the same position accessor, yet each sub-mesh gets three vertices of its
  // own, so the second copy starts at index 3.
  ASSERT_EQ(m.positions.size(), 6u);
  // x mirrored, the node's move applied; the model's front (+z) is still +z.
  const Vec3 expected[3] = {{0, 0, 2}, {-1, 0, 2}, {0, 1, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(m.positions[static_cast<std::size_t>(i)] == expected[i]) << i;
    EXPECT_TRUE(m.positions[static_cast<std::size_t>(i + 3)] == expected[i]) << i;
  }
  EXPECT_TRUE(m.uvs[0] == Vec2(0, 1));  // v counted from the bottom
  EXPECT_TRUE(m.uvs[2] == Vec2(0, 0));
  for (int s = 0; s < 2; ++s) {
    SubMesh sub = m.GetSubMesh(s);
    ASSERT_EQ(sub.indexCount, 3u);
    std::uint32_t a = m.indices[sub.indexStart], b = m.indices[sub.indexStart + 1], c = m.indices[sub.indexStart + 2];
    // Mirroring x turns the triangle around. Taken in the file's order 0, 1, 2, the edges become
    // (-1, 0, 0) and (0, 1, 0), whose cross product points to -z, against the normal. The dot
    // product is positive only if the winding was swapped as well.
    Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    EXPECT_GT(Vec3::Dot(face, m.normals[a]), 0.0f) << "sub-mesh " << s << " wound against its normal";
    // The second primitive has no normals in the file, so for it this checks the ones the loader
    // supplied.
    EXPECT_TRUE(m.normals[a] == Vec3(0, 0, 1)) << "sub-mesh " << s;
  }
}

TEST(GltfLoaderTest, BadFilesAreErrorsThatNameTheFile) {
  struct Case {
    const char* name;
    std::function<std::string()> content;  // empty result: no file at all
    const char* expected;
  };
  const Case cases[] = {
      {"missing", [] { return std::string(); }, "does not exist"},
      {"not json", [] { return std::string("{ not json"); }, "not a readable glTF file"},
      {"lines", [] {
         json j = TriangleFile();
         j["meshes"][0]["primitives"][0]["mode"] = 1;
         return j.dump();
       }, "not made of triangles"},
      {"short buffer", [] {
         json j = TriangleFile();
         // 300 positions of 12 bytes need 3600 bytes, while the view holds 36 and the whole buffer
         // 104.
         j["accessors"][0]["count"] = 300;
         return j.dump();
       }, "past the end"},
      {"bad index", [] {
         json j = TriangleFile();
         j["accessors"][0]["count"] = 2;  // index 2 now points past the vertices
         // Dropping the normals and uvs, which still count 3, leaves the indices as the only data
         // at odds with two positions.
         j["meshes"][0]["primitives"][0]["attributes"] = {{"POSITION", 0}};
         return j.dump();
       }, "points past the last vertex"},
      {"no mesh", [] {
         json j = TriangleFile();
         // The mesh itself stays in the file, but no node places it in the scene any more.
         j["nodes"][0].erase("mesh");
         return j.dump();
       }, "holds no triangle mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.content();
    std::string path = testing::TempDir() + "bad_" + std::to_string(&c - cases) + ".gltf";
    // The case with empty text needs the path to be absent, and an earlier run may have left a
    // file there.
    std::remove(path.c_str());
    if (!text.empty()) Write("bad_" + std::to_string(&c - cases) + ".gltf", text);
    MeshLoadResult r = LoadGltfMesh(path, "meshes/broken.gltf");
    EXPECT_EQ(r.mesh, nullptr);
    EXPECT_EQ(r.error.rfind("meshes/broken.gltf: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace rg
