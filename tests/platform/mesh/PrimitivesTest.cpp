/*
 * Checks generated meshes against a table of expected sizes, then walks their triangles to see
 * that winding, normals and the outside agree. The orientation check needs a reference point on
 * the inner side of the surface, which the table supplies as a function, since one fixed centre
 * would not do for a ring or a flat sheet. A second test covers the shared copies and their
 * identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/mesh/Primitives.h"

namespace rg {
namespace {

struct Case {
  PrimitiveMesh kind;
  Vec3 size;  // of the bounds
  /// Where the outside is, seen from a surface point: the normal must point away from it.
  Vec3 (*inner)(Vec3 p);
};

Vec3 Origin(Vec3) { return {}; }
Vec3 Axis(Vec3 p) { return {0, std::clamp(p.y, -0.5f, 0.5f), 0}; }  // capsule, cylinder
Vec3 Below(Vec3 p) { return {p.x, p.y - 1, p.z}; }                  // plane faces +y
Vec3 Behind(Vec3 p) { return {p.x, p.y, p.z + 1}; }                 // quad faces -z
// Drops the height and rescales to the ring, so the outermost point (0.5, 0, 0) maps to (0.4, 0,
// 0), one tube radius of 0.1 inwards.
Vec3 TubeCentre(Vec3 p) {                                           // torus ring of radius 0.4
  Vec3 flat{p.x, 0, p.z};
  return flat.Normalized() * 0.4f;
}

const Case kCases[] = {
    {PrimitiveMesh::Cube, {1, 1, 1}, Origin},         {PrimitiveMesh::Sphere, {1, 1, 1}, Origin},
    {PrimitiveMesh::Cylinder, {1, 2, 1}, Origin},     {PrimitiveMesh::Capsule, {1, 2, 1}, Axis},
    {PrimitiveMesh::Plane, {10, 0, 10}, Below},       {PrimitiveMesh::Quad, {1, 1, 0}, Behind},
    {PrimitiveMesh::Torus, {1, 0.2f, 1}, TubeCentre},
};

TEST(PrimitivesTest, SizedCentredAndWoundToFaceOutwards) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "primitive " << static_cast<int>(c.kind));
    auto mesh = Primitives::Make(c.kind);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Validate(), "");
    EXPECT_EQ(mesh->uvs.size(), mesh->positions.size());
    Bounds b = mesh->ComputeBounds();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.Size()[k], c.size[k], 1e-3f) << "axis " << k;
      EXPECT_NEAR(b.Center()[k], 0.0f, 1e-3f) << "axis " << k;
    }
    int wrong = 0, inward = 0;
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
      Vec3 p[3];
      Vec3 n;
      for (int k = 0; k < 3; ++k) {
        p[k] = mesh->positions[mesh->indices[t + static_cast<std::size_t>(k)]];
        // Only the sign of the dot product is used below, so the three normals are summed without
        // averaging.
        n += mesh->normals[mesh->indices[t + static_cast<std::size_t>(k)]];
      }
      Vec3 face = Vec3::Cross(p[1] - p[0], p[2] - p[0]);
      // Zero counts as a failure in both checks, so a triangle without area is reported as well.
      if (Vec3::Dot(face, n) <= 0) ++wrong;
      Vec3 centroid = (p[0] + p[1] + p[2]) / 3.0f;
      if (Vec3::Dot(face, centroid - c.inner(centroid)) <= 0) ++inward;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
    EXPECT_EQ(inward, 0) << "triangles facing inwards";
  }
}

TEST(PrimitivesTest, SharedMeshesAreMadeOncePerKind) {
  EXPECT_EQ(Primitives::Shared(PrimitiveMesh::None), nullptr);
  const Mesh* cube = Primitives::Shared(PrimitiveMesh::Cube);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(Primitives::Shared(PrimitiveMesh::Cube), cube);
  EXPECT_NE(Primitives::Shared(PrimitiveMesh::Sphere)->Id(), cube->Id());
}

}  // namespace
}  // namespace rg
