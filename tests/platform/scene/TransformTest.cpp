/*
 * Checks how a node's local pose and its parent's pose combine into a world pose, and what happens
 * to both when a node moves or changes parent. It also checks that TransformStart keeps the pose
 * from its creation.
 */
#include <gtest/gtest.h>

#include "common/TransformStart.h"
#include "fixtures/SceneFixture.h"

namespace rg::test {
namespace {

class TransformTest : public SceneFixture {};

// Compares with a tolerance, because rotations leave small rounding errors.
void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, ChildWorldPoseComposesParentRotationScaleAndPosition) {
  SceneNode& parent = Node("p");
  parent.SetLocalPosition({1, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  SceneNode& child = Node("c", &parent);
  child.SetLocalPosition({0, 0, 1});
  // Scaling by 2 makes the offset (0, 0, 2), the quarter turn about y makes it (2, 0, 0), and the
  // parent's position gives (3, 0, 0).
  ExpectVec(child.Position(), {3, 0, 0});
  ExpectVec(child.Forward(), {1, 0, 0});
  ExpectVec(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

  parent.SetLocalPosition({0, 1, 0});  // moving the parent moves the child's world pose
  ExpectVec(child.Position(), {2, 1, 0});

  // Relative to the parent the target is (0, -1, 0); dividing by the scale of 2 gives -0.5.
  child.SetPosition({0, 0, 0});
  ExpectVec(child.LocalPosition(), {0, -0.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
  SceneNode& a = Node("a");
  a.SetLocalPosition({5, 0, 0});
  SceneNode& b = Node("b");
  b.SetLocalPosition({0, 2, 0});
  b.SetParent(&a, true);
  ExpectVec(b.Position(), {0, 2, 0});
  ExpectVec(b.LocalPosition(), {-5, 2, 0});
  // With false the local pose stays, so the world position becomes the old local (-5, 2, 0).
  b.SetParent(nullptr, false);
  ExpectVec(b.Position(), {-5, 2, 0});
  EXPECT_EQ(scene().Find("b"), &b);
}

TEST_F(TransformTest, TransformStartRemembersThePoseAtCreation) {
  SceneNode& parent = Node("p");
  parent.SetLocalPosition({0, 1, 0});
  SceneNode& node = Node("n", &parent);
  node.SetLocalPosition({1, 0, 0});
  node.SetLocalScale({2, 1, 1});
  auto& start = node.AddComponent<TransformStart>();
  node.SetPosition({9, 9, 9});
  EXPECT_EQ(start.Parent(), &parent);
  ExpectVec(start.Position(), {1, 1, 0});
  ExpectVec(start.Scale(), {2, 1, 1});
  EXPECT_EQ(Node("root").AddComponent<TransformStart>().Parent(), nullptr);
}

}  // namespace
}  // namespace rg::test
