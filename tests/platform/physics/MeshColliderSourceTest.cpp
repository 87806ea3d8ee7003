/*
 * Checks where a MeshCollider's points come from (a named primitive, a glTF file, or vertices
 * written in the level) and what shape they become. The scene tests load JSON, look at the
 * returned error list, run a step and probe the surface with rays cast straight down. The hull
 * tests also call detail::BuildShape directly, to count the corners it keeps and to compare hulls
 * built with and without a HullCache.
 */
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/FloorGltf.h"
#include "fixtures/TempDir.h"
#include "platform/mesh/Primitives.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/ShapeBuilder.h"

namespace rg::test {
namespace {

class MeshColliderSourceTest : public EngineFixture {
 protected:
  // The height at which a ray cast straight down from (x, 5, z) meets a collider, or -100.
  float HitHeight(float x, float z) {
    RaycastHit hit;
    // The ray runs from y 5 down to y -15, so a surface above 5 is not seen, and -100 can't be
    // mistaken for a real hit.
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
  // The node is at y 1 and half the scaled edge is 1, which puts the top at 2 and the sides at x
  // -1 and 1; the ray at x 1.5 therefore passes by.
  EXPECT_NEAR(HitHeight(0, 0), 2.0f, 0.02f) << "the unit cube, scaled by 2, tops out at 2 (and the hull margin)";
  EXPECT_EQ(HitHeight(1.5f, 0), -100) << "nothing beside it";
  auto* collider = scene().Find("Box")->GetComponent<MeshCollider>();
  EXPECT_EQ(collider->Vertices().size(), collider->SourceMesh().mesh->positions.size());
}

TEST_F(MeshColliderSourceTest, AGltfFileGivesAStaticTriangleMesh) {
  TempDir content;
  content.Write("meshes/floor.gltf", FloorGltf());
  // The file is written and the content folder set before the scene loads, because the level names
  // the mesh by a path relative to that folder.
  UseContent(content.Path());
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "Floor", "position": [0, 0.5, 0],
      "components": [{"type": "MeshCollider", "mesh": "meshes/floor.gltf"}]}]})");
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  Step(1);
  // The height comes from the node's y of 0.5 alone, and the tolerance is much tighter than for
  // the cube above, where the hull margin has to be allowed for.
  EXPECT_NEAR(HitHeight(0.5f, 0.5f), 0.5f, 1e-3f);
  EXPECT_EQ(HitHeight(0, 1.5f), -100);
}

TEST_F(MeshColliderSourceTest, AMissingOrDoubleMeshIsALoadError) {
  TempDir content;
  UseContent(content.Path());
  auto errors = LoadSceneJson(R"({"nodes": [{"components": [{"type": "MeshCollider", "mesh": "meshes/gone.gltf"}]}]})");
  // The error has to name both the JSON field and the file, so that an author can find the entry
  // as well as the missing mesh.
  EXPECT_TRUE(HasError(errors, "/nodes/0/components/0/mesh")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(HasError(errors, "meshes/gone.gltf")) << ::testing::PrintToString(errors);
  errors = LoadSceneJson(R"({"nodes": [{"components": [{"type": "MeshCollider", "mesh": "cube",
      "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 2]}]}]})");
  EXPECT_TRUE(HasError(errors, "not both")) << ::testing::PrintToString(errors);
}

// A fine render mesh's hull is cut down to its limit of outermost points when the shape is
// built, and still follows the mesh's surface closely; a hull within the limit stays whole.
TEST_F(MeshColliderSourceTest, AFineMeshsHullKeepsAtMostItsLimitOfCorners) {
  // Builds a hull at scale 2 and returns how many points it kept, or -1 when the result is not a
  // convex hull.
  auto corners = [](PrimitiveMesh mesh, int limit) {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::ConvexMesh;
    desc.vertices = &Primitives::Shared(mesh)->positions;
    desc.hullVertices = limit;
    std::string problem;
    const detail::BuiltShape built = detail::BuildShape(desc, {2, 2, 2}, false, problem);
    EXPECT_EQ(problem, "");
    const auto* hull = dynamic_cast<const btConvexHullShape*>(built.shape.get());
    return hull ? hull->getNumPoints() : -1;
  };
  for (int limit : {4, 12, ShapeDesc::kDefaultHullVertices, 256}) {
    SCOPED_TRACE(limit);
    const int kept = corners(PrimitiveMesh::Sphere, limit);
    EXPECT_LE(kept, limit);
    // Without a lower bound, a hull with far too few corners, or the -1 of a wrong shape, would
    // pass the check above. For a limit of 12 at least 6 must remain.
    EXPECT_GE(kept, limit / 2) << "the directions find distinct corners";
  }
  EXPECT_EQ(corners(PrimitiveMesh::Cylinder, ShapeDesc::kDefaultHullVertices), 48) << "both rims of 24, whole";
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "Ball", "scale": [2, 2, 2],
      "components": [{"type": "MeshCollider", "mesh": "sphere", "convex": true}]}]})");
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  Step(1);
  EXPECT_NEAR(HitHeight(0, 0), 1.0f, 0.02f) << "the top of the ball";
  // The ball has radius 1, and 0.5² + 0.2² = 0.29, so its true surface here is at about 0.843. The
  // tolerance is wider than at the top because the hull's flat faces cut inside the round surface.
  EXPECT_NEAR(HitHeight(0.5f, 0.2f), std::sqrt(1.0f - 0.29f), 0.05f) << "its flank";
}

// A hull built again from the same mesh, scale and limit is the first one bit for bit; a new
// mesh in the same place, another scale or another limit builds its own.
TEST_F(MeshColliderSourceTest, AKeptHullIsTheOneBuiltFirstAndOnlyForTheSameMeshScaleAndLimit) {
  detail::HullCache cache;
  // This is a copy, so the points can be changed further down without touching the shared sphere.
  std::vector<Vec3> vertices = Primitives::Shared(PrimitiveMesh::Sphere)->positions;
  // Passing null for hulls builds without a cache, which gives the reference to compare a cached
  // hull with.
  auto build = [&](Vec3 scale, int limit, detail::HullCache* hulls) {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::ConvexMesh;
    desc.vertices = &vertices;
    desc.hullVertices = limit;
    std::string problem;
    auto shape = detail::BuildShape(desc, scale, true, problem, hulls).shape;
    EXPECT_EQ(problem, "");
    return std::unique_ptr<btConvexHullShape>(dynamic_cast<btConvexHullShape*>(shape.release()));
  };
  // Equality is exact, with no tolerance, and the order of the points counts too. The point counts
  // are compared before the loop, so one index is valid for both arrays.
  auto same = [](const btConvexHullShape& a, const btConvexHullShape& b) {
    btVector3 aLo, aHi, bLo, bHi;
    a.getAabb(btTransform::getIdentity(), aLo, aHi);
    b.getAabb(btTransform::getIdentity(), bLo, bHi);
    if (a.getNumPoints() != b.getNumPoints() || a.getMargin() != b.getMargin() || aLo != bLo || aHi != bHi)
      return false;
    for (int i = 0; i < a.getNumPoints(); ++i)
      if (a.getUnscaledPoints()[i] != b.getUnscaledPoints()[i]) return false;
    return true;
  };
  const Vec3 seed{0.012f, 0.006f, 0.008f};
  const auto fresh = build(seed, 12, nullptr);
  ASSERT_TRUE(fresh);
  // The first round finds the cache empty and the second can be served from it; both must equal
  // the hull built without one.
  for (int round = 0; round < 2; ++round) {
    const auto cached = build(seed, 12, &cache);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(same(*cached, *fresh)) << "round " << round;
  }
  EXPECT_FALSE(same(*build(seed * 2.0f, 12, &cache), *fresh)) << "another scale";
  // A cache that ignored the limit would hand back the hull cut down to 12 points here.
  EXPECT_EQ(build(seed, 20, &cache)->getNumPoints(), build(seed, 20, nullptr)->getNumPoints()) << "another limit";
  // The points change in place, so the vector keeps its address and its size. A cache that went by
  // those alone would return the hull of the old sphere.
  for (Vec3& v : vertices) v = Vec3::Scale(v, {1, 3, 1});
  EXPECT_TRUE(same(*build(seed, 12, &cache), *build(seed, 12, nullptr))) << "new vertices in the same vector";
  EXPECT_FALSE(same(*build(seed, 12, &cache), *fresh));
}

TEST_F(MeshColliderSourceTest, AHullOfTooFewOrFlatPointsOrABadLimitIsALoadErrorAtItsField) {
  // Each case gives the component's remaining JSON, the field the error must point at, and words
  // its message must contain. The fourth point of the third case still has y 0, so having four
  // points is not enough: they must also span a volume.
  const struct {
    const char* collider;
    const char* field;
    const char* words;
  } cases[] = {
      {R"("mesh": "plane", "convex": true)", "/mesh", "in one plane"},
      {R"("convex": true, "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]])", "/vertices", "3 points"},
      {R"("convex": true, "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1], [1, 0, 1]])", "/vertices", "in one plane"},
      {R"("mesh": "sphere", "convex": true, "hullVertices": 3)", "/hullVertices", "4..256 (3)"},
      {R"("mesh": "sphere", "convex": true, "hullVertices": 300)", "/hullVertices", "4..256 (300)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.collider);
    const auto errors =
        LoadSceneJson(std::string(R"({"nodes": [{"components": [{"type": "MeshCollider", )") + c.collider + "}]}]}");
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // The colon ends the path, so a longer field name that merely starts the same way would not
    // match.
    EXPECT_TRUE(HasError(errors, std::string("/nodes/0/components/0") + c.field + ":")) << errors[0];
    EXPECT_TRUE(HasError(errors, c.words)) << errors[0];
  }
  EXPECT_TRUE(LoadSceneJson(R"({"nodes": [{"components": [{"type": "MeshCollider", "mesh": "plane"}]}]})").empty())
      << "a flat triangle mesh is fine";
}

}  // namespace
}  // namespace rg::test
