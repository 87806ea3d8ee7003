/*
 * Loads small JSON scenes that hold a MeshCollider and checks which triangles the collider ends up
 * with. The mesh is named either as a primitive or as a glTF file in a temporary content
 * directory. The tests that expect a shape step the engine once and then feel for its top with
 * downward rays, while the failure test searches the list of load errors.
 */
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/FloorGltf.h"
#include "fixtures/TempDir.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace rg::test {
namespace {

class MeshColliderSourceTest : public EngineFixture {
 protected:
  // The height at which a ray cast straight down from (x, 5, z) meets a collider, or -100.
  float HitHeight(float x, float z) {
    RaycastHit hit;
    // The ray starts at y 5 and ends at y -15, so -100 cannot be confused with a real hit.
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
  // The half edge is 0.5 * 2 = 1, and the node sits at y 1, which puts the top face at 2.
  EXPECT_NEAR(HitHeight(0, 0), 2.0f, 0.02f) << "the unit cube, scaled by 2, tops out at 2 (and the hull margin)";
  EXPECT_EQ(HitHeight(1.5f, 0), -100) << "nothing beside it";
  auto* collider = scene().Find("Box")->GetComponent<MeshCollider>();
  EXPECT_EQ(collider->Vertices().size(), collider->SourceMesh().mesh->positions.size());
}

TEST_F(MeshColliderSourceTest, AGltfFileGivesAStaticTriangleMesh) {
  TempDir content;
  content.Write("meshes/floor.gltf", FloorGltf());
  // The scene names its mesh relative to the content directory, so that has to be set before the
  // load.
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
