/*
 * Builds small glTF files in memory, damages some of them, and loads them to check either the
 * resulting mesh or the error text. TriangleFile makes the good document that most tests start
 * from, and the bad cases edit a fresh copy of it. Good files are checked for axes, winding,
 * texture coordinates and integer formats. Bad files must give no mesh and a message that starts
 * with the name passed to the loader, not with the path on disk. The external-buffer tests need
 * the byte layout of TriangleBytes to match the views declared in TriangleFile.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "fixtures/FloorGltf.h"
#include "fixtures/TempDir.h"
#include "platform/mesh/GltfLoader.h"

namespace rg {
namespace {

using test::Base64;

using nlohmann::json;

// Appends the raw bytes of each value in the machine's own order, which matches glTF's
// little-endian buffers on a little-endian machine. Callers name T themselves, so that a literal
// such as 0 or 1 is stored as a four-byte float or a two-byte integer.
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
  // The fourth index only fills the buffer up to 36 + 36 + 24 + 8 = 104 bytes; the view over the
  // indices covers 6 bytes and leaves it out.
  Append<std::uint16_t>(buf, {0, 1, 2, 0});         // indices + padding, 8
  json j;
  j["asset"] = {{"version", "2.0"}};
  j["buffers"] =
      json::array({{{"byteLength", buf.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buf)}}});
  // The views lie end to end in the order the data was appended, so a change to one block above
  // shifts the offsets of those after it.
  j["bufferViews"] = json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                                  {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
                                  {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 24}},
                                  {{"buffer", 0}, {"byteOffset", 96}, {"byteLength", 6}}});
  // Accessor numbers are what the primitives and the bad-file edits refer to: 0 positions, 1
  // normals, 2 uvs, 3 indices.
  j["accessors"] = json::array({{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                                {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                                {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
                                {{"bufferView", 3}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}});
  j["meshes"] =
      json::array({{{"primitives",
                     json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}}, {"indices", 3}},
                                  {{"attributes", {{"POSITION", 0}}}}})}}});
  j["nodes"] = json::array({{{"mesh", 0}, {"translation", {0, 0, 2}}}});
  j["scenes"] = json::array({{{"nodes", {0}}}});
  j["scene"] = 0;
  return j;
}

// Replaces any file of that name in the test's temporary folder. The stream is a temporary, so the
// text is flushed and closed before the path is returned.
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
  ASSERT_EQ(m.positions.size(), 6u);
  // x mirrored, the node's move applied; the model's front (+z) is still +z.
  const Vec3 expected[3] = {{0, 0, 2}, {-1, 0, 2}, {0, 1, 2}};
  // Both primitives read the same position accessor, yet each gets vertices of its own: 3 to 5
  // repeat 0 to 2.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(m.positions[static_cast<std::size_t>(i)] == expected[i]) << i;
    EXPECT_TRUE(m.positions[static_cast<std::size_t>(i + 3)] == expected[i]) << i;
  }
  // The file's v of 0 at the first vertex becomes 1 - 0 = 1, and the third vertex's 1 becomes 0.
  EXPECT_TRUE(m.uvs[0] == Vec2(0, 1));  // v counted from the bottom
  EXPECT_TRUE(m.uvs[2] == Vec2(0, 0));
  for (int s = 0; s < 2; ++s) {
    SubMesh sub = m.GetSubMesh(s);
    ASSERT_EQ(sub.indexCount, 3u);
    std::uint32_t a = m.indices[sub.indexStart], b = m.indices[sub.indexStart + 1], c = m.indices[sub.indexStart + 2];
    // Mirroring x reverses the winding. In file order the edges would be (-1, 0, 0) and (0, 1, 0),
    // whose cross product points to -z, against the normal. The loader therefore has to swap two
    // indices of each triangle as well.
    Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    EXPECT_GT(Vec3::Dot(face, m.normals[a]), 0.0f) << "sub-mesh " << s << " wound against its normal";
    // The second primitive has no normals in the file, so for it this value has to be worked out
    // from the triangle.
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
      {"not json", [] { return std::string("{ not json"); }, "not a glTF file: malformed JSON at line 1, column 4"},
      {"lines",
       [] {
         json j = TriangleFile();
         j["meshes"][0]["primitives"][0]["mode"] = 1;
         return j.dump();
       },
       "not made of triangles"},
      {"short buffer",
       [] {
         json j = TriangleFile();
         // 300 positions of 12 bytes need 3600 bytes, and the view holds 36.
         j["accessors"][0]["count"] = 300;
         return j.dump();
       },
       "past the end"},
      {"bad index",
       [] {
         json j = TriangleFile();
         j["accessors"][0]["count"] = 2;  // index 2 now points past the vertices
         // Drops the normals and uvs, whose three elements would no longer match two positions, so
         // that the index is what gets reported.
         j["meshes"][0]["primitives"][0]["attributes"] = {{"POSITION", 0}};
         return j.dump();
       },
       "points past the last vertex"},
      {"no mesh",
       [] {
         json j = TriangleFile();
         // The mesh is still in the file, but no node places it in the scene.
         j["nodes"][0].erase("mesh");
         return j.dump();
       },
       "holds no triangle mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.content();
    // The row's place in the table numbers its file. The loop must take rows by reference for this
    // pointer difference to be valid.
    std::string path = testing::TempDir() + "bad_" + std::to_string(&c - cases) + ".gltf";
    // A file left by an earlier run would make the "missing" row find something to load.
    std::remove(path.c_str());
    if (!text.empty()) Write("bad_" + std::to_string(&c - cases) + ".gltf", text);
    MeshLoadResult r = LoadGltfMesh(path, "meshes/broken.gltf");
    EXPECT_EQ(r.mesh, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(r.error.rfind("meshes/broken.gltf: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
}

// A triangle whose positions live in bin/triangle.bin beside the file; uvs are 8-bit.
json ExternalTriangle(const std::string& uri) {
  // The declared length stays 104 bytes, so a file at the uri has to hold the same bytes as the
  // inline buffer.
  json j = TriangleFile();
  j["buffers"][0]["uri"] = uri;
  return j;
}

// Repeats the data of TriangleFile block by block. The two must change together, because the views
// declared there are also used to read these bytes from disk.
std::vector<unsigned char> TriangleBytes() {
  std::vector<unsigned char> buf;
  Append<float>(buf, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  Append<float>(buf, {0, 0, 1, 0, 0, 1, 0, 0, 1});
  Append<float>(buf, {0, 0, 1, 0, 0, 1});
  Append<std::uint16_t>(buf, {0, 1, 2, 0});
  return buf;
}

// The brackets are balanced, so the text is well-formed JSON at any depth.
std::string Deep(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(GltfLoaderTest, HostileFilesAreOneLineErrorsNamingThePlace) {
  test::TempDir content;
  const auto bytes = TriangleBytes();
  content.Write("meshes/bin/triangle.bin", std::string(bytes.begin(), bytes.end()));
  // A perfectly good buffer one folder above the mesh, so the rows that reach for it must fail
  // because of the path and not because nothing is there.
  content.Write("outside.bin", std::string(bytes.begin(), bytes.end()));
  // Nothing ever writes to this FIFO, so a loader that opened it like a plain file would wait
  // forever.
  ASSERT_EQ(::mkfifo((content.Path() / "meshes/fifo.bin").c_str(), 0600), 0);
  struct Case {
    const char* fault;
    std::function<std::string()> file;
    const char* expected;
  };
  // Turns an edit into a function that builds a fresh document, applies the edit and returns the
  // text, so rows cannot affect each other. The inner lambda copies the edit because the parameter
  // is gone by the time the row runs.
  auto edited = [](std::function<void(json&)> edit) {
    return [edit] {
      json j = TriangleFile();
      edit(j);
      return j.dump();
    };
  };
  // The large numbers are chosen to look small after 64-bit overflow. The first count times 12
  // bytes is 4 * 2^64 + 8, which wraps to 8 and would seem to fit a 36-byte view. The byte offset
  // is 2^64 - 16, so adding 36 wraps to 20. A bounds check has to compare without such a sum or
  // product.
  const Case cases[] = {
      {"count wrapping the size arithmetic",
       edited([](json& j) { j["accessors"][0]["count"] = 6148914691236517206ull; }),
       "mesh 0, primitive 0: POSITION accessor 0: holds 6148914691236517206 elements, more than the limit of 16777216"},
      {"count of 2^62 without a buffer view", edited([](json& j) {
         // Here 2^62 * 12 wraps to 0, and without a view there is no end to run past, so only the
         // limit on elements can stop it.
         j["accessors"][0]["count"] = 1ull << 62;
         j["accessors"][0].erase("bufferView");
       }),
       "POSITION accessor 0: holds 4611686018427387904 elements, more than the limit"},
      {"count past the view", edited([](json& j) { j["accessors"][3]["count"] = 4; }),
       "mesh 0, primitive 0: indices accessor 3: its 4 elements read past the end of its buffer view (6 bytes)"},
      {"offset wrapping", edited([](json& j) { j["accessors"][0]["byteOffset"] = 18446744073709551600ull; }),
       "POSITION accessor 0: its 3 elements read past the end"},
      {"negative buffer view", edited([](json& j) { j["accessors"][0]["bufferView"] = -7; }),
       "POSITION accessor 0: names buffer view -7, which does not exist"},
      {"view past the buffer", edited([](json& j) { j["bufferViews"][0]["byteOffset"] = 100; }),
       "POSITION accessor 0: its buffer view (36 bytes from byte 100) does not fit its buffer of 104 bytes"},
      {"extras nested 30,000 deep", edited([](json& j) { j["asset"]["extras"] = json::array(); }),
       "not a glTF file: malformed JSON at line 1, column"},
      {"required extension", edited([](json& j) { j["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }),
       "requires the glTF extension KHR_draco_mesh_compression, which this loader does not support"},
      {"empty file", [] { return std::string(); }, "not a glTF file: malformed JSON at line 1, column 1"},
      {"node used twice", edited([](json& j) { j["nodes"][0]["children"] = {0}; }),
       "node 0 appears twice in the node hierarchy"},
      {"normalized float", edited([](json& j) { j["accessors"][2]["normalized"] = true; }),
       "TEXCOORD_0 accessor 2: only integer data can be normalized"},
      {"absolute buffer uri", [] { return ExternalTriangle("/etc/hostname").dump(); },
       "buffer 0: uri '/etc/hostname': '/etc/hostname': absolute paths are refused"},
      {"buffer uri leaving the folder", [] { return ExternalTriangle("../outside.bin").dump(); },
       "buffer 0: uri '../outside.bin': '../outside.bin': '..' is refused"},
      {"percent-encoded '..'", [] { return ExternalTriangle("%2e%2e/outside.bin").dump(); },
       "buffer 0: uri '%2e%2e/outside.bin': '../outside.bin': '..' is refused"},
      {"FIFO buffer", [] { return ExternalTriangle("fifo.bin").dump(); },
       "buffer 0: uri 'fifo.bin': not a regular file (a FIFO)"},
      {"missing buffer", [] { return ExternalTriangle("bin/nope.bin").dump(); },
       "buffer 0: uri 'bin/nope.bin': no such file beside the mesh"},
      {"image uri leaving the folder", edited([](json& j) {
         j["images"] = json::array({{{"uri", "../../x.png"}}});
       }),
       "image 0: uri '../../x.png'"},
      {"glb with a wrong length", [] { return std::string("glTF\x02\0\0\0\x10\0\0\0\0\0\0\0JSON", 20); },
       "not a readable binary glTF file: the header gives a length of 16 bytes, the file has 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string text = c.file();
    // The deep nesting is spliced into the finished text, since dumping a json value that deep
    // would itself recurse once per level. The row is picked by the start of its name, so renaming
    // it would leave the array empty and the file valid.
    if (std::string(c.fault).rfind("extras", 0) == 0) {
      const auto at = text.find("\"extras\":[]");
      // 11 is the length of the key, the colon and the empty brackets being replaced.
      text.replace(at, 11, "\"extras\":" + Deep(30000));
    }
    content.Write("meshes/m.gltf", text);
    MeshLoadResult r = LoadGltfMesh((content.Path() / "meshes/m.gltf").string(), "meshes/m.gltf", content.Path());
    EXPECT_EQ(r.mesh, nullptr);
    EXPECT_EQ(r.error.rfind("meshes/m.gltf: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    // Wording from the libraries underneath must not reach the user; the loader has to put each
    // fault in its own terms.
    for (const char* raw : {"JSON string too short", "unknown fault", "json.exception"})
      EXPECT_EQ(r.error.find(raw), std::string::npos) << r.error;
  }
}

TEST(GltfLoaderTest, ExternalBuffersInsideTheFolderLoad) {
  test::TempDir content;
  const auto bytes = TriangleBytes();
  // The name on disk contains a real percent sign, which the uri writes as %25. The file is found
  // only if the uri is decoded exactly once.
  content.Write("meshes/bin/tri%angle.bin", std::string(bytes.begin(), bytes.end()));
  content.Write("meshes/m.gltf", ExternalTriangle("bin/tri%25angle.bin").dump());
  MeshLoadResult r = LoadGltfMesh((content.Path() / "meshes/m.gltf").string(), "meshes/m.gltf", content.Path());
  ASSERT_NE(r.mesh, nullptr) << r.error;
  EXPECT_EQ(r.mesh->positions.size(), 6u);
}

TEST(GltfLoaderTest, IntegerAttributesHonourNormalizedAndMissingViewsReadAsZeros) {
  // uvs as unsigned bytes (255, 0), positions quantized as signed shorts, normals without a view.
  std::vector<unsigned char> buf;
  // Each vertex takes 8 bytes, three shorts and one of padding, which matches the stride of the
  // first view. The positions are (0, 0, 0), (2, 0, 0) and (0, 3, 0).
  Append<std::int16_t>(buf, {0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0});      // 3 x (x, y, z, pad)
  // With a stride of 4 these read as the uvs (255, 0), (0, 255) and (0, 0).
  Append<std::uint8_t>(buf, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0});  // 3 x (u, v, pad, pad)
  json j;
  j["asset"] = {{"version", "2.0"}};
  j["extensionsUsed"] = {"KHR_mesh_quantization"};
  // A required extension the loader knows must be accepted; integer positions depend on this one.
  j["extensionsRequired"] = {"KHR_mesh_quantization"};
  j["buffers"] =
      json::array({{{"byteLength", buf.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buf)}}});
  j["bufferViews"] = json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 24}, {"byteStride", 8}},
                                  {{"buffer", 0}, {"byteOffset", 24}, {"byteLength", 12}, {"byteStride", 4}}});
  // The third accessor names no view, which in glTF means that its elements are all zeros.
  j["accessors"] = json::array({{{"bufferView", 0}, {"componentType", 5122}, {"count", 3}, {"type", "VEC3"}},
                                {{"bufferView", 1}, {"componentType", 5121}, {"count", 3}, {"type", "VEC2"}},
                                {{"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}});
  // There are no indices either, so the vertices form the triangle in the order they are stored.
  j["meshes"] = json::array(
      {{{"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"TEXCOORD_0", 1}, {"NORMAL", 2}}}}})}}});
  j["nodes"] = json::array({{{"mesh", 0}}});
  for (bool normalized : {false, true}) {
    SCOPED_TRACE(normalized ? "normalized" : "not normalized");
    // Only the uvs change between the two rounds; the positions stay unnormalized in both.
    j["accessors"][1]["normalized"] = normalized;
    // Reads from text instead of a path, which works here because the buffer is inside the
    // document.
    MeshLoadResult r = ReadGltfMesh(j.dump(), "meshes/q.gltf");
    ASSERT_NE(r.mesh, nullptr) << r.error;
    const Mesh& m = *r.mesh;
    EXPECT_TRUE(m.positions[1] == Vec3(-2, 0, 0));  // x mirrored; integers taken as they are
    EXPECT_TRUE(m.positions[2] == Vec3(0, 3, 0));
    // As a normalized byte 255 means 255 / 255 = 1, otherwise it stays 255. The flip of v comes
    // after that, so the second vertex gets 1 - 1 = 0 or 1 - 255 = -254.
    const float u = normalized ? 1.0f : 255.0f;
    EXPECT_TRUE(m.uvs[0] == Vec2(u, 1.0f)) << m.uvs[0].x << ", " << m.uvs[0].y;
    EXPECT_TRUE(m.uvs[1] == Vec2(0, 1.0f - u)) << m.uvs[1].x << ", " << m.uvs[1].y;
    // The zeros are kept as given; normals are not worked out from the triangle when the file
    // names an accessor for them.
    EXPECT_TRUE(m.normals[0] == Vec3(0, 0, 0));
  }
}

}  // namespace
}  // namespace rg
