#include <cstring>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace rg::test {
namespace {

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

// A flat square 2 across in the xz plane at height 0, two triangles facing up.
std::string FloorGltf() {
  std::vector<unsigned char> buf;
  const float positions[] = {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1};
  const std::uint16_t indices[] = {0, 2, 1, 0, 3, 2};
  buf.resize(sizeof positions + sizeof indices);
  std::memcpy(buf.data(), positions, sizeof positions);
  std::memcpy(buf.data() + sizeof positions, indices, sizeof indices);
  nlohmann::json j;
  j["asset"] = {{"version", "2.0"}};
  j["buffers"] = {{{"byteLength", buf.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buf)}}};
  j["bufferViews"] = {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", sizeof positions}},
                      {{"buffer", 0}, {"byteOffset", sizeof positions}, {"byteLength", sizeof indices}}};
  j["accessors"] = {{{"bufferView", 0}, {"componentType", 5126}, {"count", 4}, {"type", "VEC3"},
                     {"min", {-1, 0, -1}}, {"max", {1, 0, 1}}},
                    {{"bufferView", 1}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}}};
  j["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}};
  j["nodes"] = {{{"mesh", 0}}};
  j["scenes"] = {{{"nodes", {0}}}};
  j["scene"] = 0;
  return j.dump();
}

class MeshColliderSourceTest : public EngineFixture {
 protected:
  // The height at which a ray cast straight down from (x, 5, z) meets a collider, or -100.
  float HitHeight(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast(Vec3(x, 5, z), Vec3::Down(), hit, 20.0f)) return -100;
    return hit.point.y;
  }
  bool HasError(const std::vector<std::string>& errors, const std::string& words) {
    for (const auto& e : errors)
      if (e.find(words) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MeshColliderSourceTest, APrimitiveNamedByTheLevelGivesTheColliderItsTriangles) {
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "Box", "position": [0, 1, 0], "scale": [2, 2, 2],
      "components": [{"type": "MeshCollider", "mesh": "cube", "convex": true}]}]})");
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  Step(1);
  EXPECT_NEAR(HitHeight(0, 0), 2.0f, 0.02f) << "the unit cube, scaled by 2, tops out at 2 (and the hull margin)";
  EXPECT_EQ(HitHeight(1.5f, 0), -100) << "nothing beside it";
  auto* collider = scene().Find("Box")->GetComponent<MeshCollider>();
  EXPECT_EQ(collider->Vertices().size(), collider->SourceMesh().mesh->positions.size());
}

TEST_F(MeshColliderSourceTest, AGltfFileGivesAStaticTriangleMesh) {
  TempDir content;
  content.Write("meshes/floor.gltf", FloorGltf());
  UseContent(content.Path());
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "Floor", "position": [0, 0.5, 0],
      "components": [{"type": "MeshCollider", "mesh": "meshes/floor.gltf"}]}]})");
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  Step(1);
  EXPECT_NEAR(HitHeight(0.5f, 0.5f), 0.5f, 1e-3f);
  EXPECT_EQ(HitHeight(0, 1.5f), -100);
}

TEST_F(MeshColliderSourceTest, AMissingOrDoubleMeshIsALoadError) {
  TempDir content;
  UseContent(content.Path());
  auto errors = LoadSceneJson(R"({"nodes": [{"components": [{"type": "MeshCollider", "mesh": "meshes/gone.gltf"}]}]})");
  EXPECT_TRUE(HasError(errors, "/nodes/0/components/0/mesh")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(HasError(errors, "meshes/gone.gltf")) << ::testing::PrintToString(errors);
  errors = LoadSceneJson(R"({"nodes": [{"components": [{"type": "MeshCollider", "mesh": "cube",
      "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 2]}]}]})");
  EXPECT_TRUE(HasError(errors, "not both")) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace rg::test
