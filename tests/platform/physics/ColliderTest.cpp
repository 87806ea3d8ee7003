/*
 * Tests how collider shapes, scale, activity and parenting show up in the physics world. Shapes
 * are measured from outside: a ray dropped from y = 5 gives the height of their top, so a shape
 * case only has to state that height. Other tests step the simulation and compare resting
 * positions, attached bodies, world counts and logged errors. Edits are made through components
 * and nodes, and a later step or query has to pick them up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/ParamNames.h"
#include "platform/physics/PhysicsFixture.h"

namespace rg::test {
namespace {

class ColliderTest : public PhysicsFixture {
 protected:
  // Distance from y = 5 straight down to the first collider above the origin; -1 for none.
  float DropDistance() {
    RaycastHit hit;
    return Physics::Raycast({0, 5, 0}, Vec3::Down(), hit) ? hit.distance : -1.0f;
  }
};

struct ShapeCase {
  const char* name;
  Vec3 scale;
  std::function<void(SceneNode&)> make;
  float top;  // highest point of the shape above the node
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class ShapeTest : public ColliderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, RayFromAboveMeetsTheScaledTop) {
  SceneNode& n = Node("shape");
  // The scale is set before the collider exists; the shrinking test below covers scale changes
  // made afterwards.
  n.SetLocalScale(GetParam().scale);
  GetParam().make(n);
  EXPECT_NEAR(DropDistance(), 5 - GetParam().top, 2e-3f);
}

void MakeBox(SceneNode& n, Vec3 size, Vec3 center = {}) {
  auto& b = n.AddComponent<BoxCollider>();
  b.SetSize(size);
  b.SetCenter(center);
}
void MakeCapsule(SceneNode& n, Axis axis) {
  auto& c = n.AddComponent<CapsuleCollider>();
  c.SetDirection(axis);
  c.SetRadius(0.5f);
  c.SetHeight(2.0f);
}
const std::vector<Vec3> kCube = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f},
                                 {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {-.5f, .5f, .5f},  {.5f, .5f, .5f}};
// The convex variant passes just the cube's corner points and no triangles. The other is a flat
// sheet at y = 0.25 whose first triangle has the edges (2, 0, 2) and (2, 0, 0), with cross product
// (0, 4, 0), so it faces up towards the ray.
void MakeQuad(SceneNode& n, bool convex) {
  auto& m = n.AddComponent<MeshCollider>();
  m.SetConvex(convex);
  m.SetMesh(convex ? kCube : std::vector<Vec3>{{-1, .25f, -1}, {1, .25f, -1}, {1, .25f, 1}, {-1, .25f, 1}},
            convex ? std::vector<int>{} : std::vector<int>{0, 2, 1, 0, 3, 2});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box",
                  {1, 1, 1},
                  [](SceneNode& n) {
                    MakeBox(n, {1, 2, 1});
                  },
                  1.0f},
        ShapeCase{"BoxSquashed",
                  {1, 0.5f, 1},
                  [](SceneNode& n) {
                    MakeBox(n, {1, 2, 1});
                  },
                  0.5f},
        ShapeCase{"BoxCentreScaled",
                  {2, 2, 2},
                  [](SceneNode& n) {
                    // The offset scales with the node too: centre 1 * 2 plus half height 0.5 * 2
                    // is 3.
                    MakeBox(n, {1, 1, 1}, {0, 1, 0});
                  },
                  3.0f},
        ShapeCase{"Sphere", {1, 1, 1}, [](SceneNode& n) { n.AddComponent<SphereCollider>(); }, 0.5f},
        ShapeCase{
            "SphereTakesTheLargestScale", {1, 1, 3}, [](SceneNode& n) { n.AddComponent<SphereCollider>(); }, 1.5f},
        ShapeCase{"CapsuleUpright", {1, 1, 1}, [](SceneNode& n) { MakeCapsule(n, Axis::Y); }, 1.0f},
        ShapeCase{"CapsuleUprightStretched", {1, 2, 1}, [](SceneNode& n) { MakeCapsule(n, Axis::Y); }, 2.0f},
        ShapeCase{"CapsuleLying", {1, 1, 1}, [](SceneNode& n) { MakeCapsule(n, Axis::X); }, 0.5f},
        ShapeCase{"CapsuleLyingStretched", {1, 1, 3}, [](SceneNode& n) { MakeCapsule(n, Axis::Z); }, 0.5f},
        ShapeCase{"ConvexMesh", {1, 1, 1}, [](SceneNode& n) { MakeQuad(n, true); }, 0.51f},
        ShapeCase{"ConvexMeshScaled", {1, 2, 1}, [](SceneNode& n) { MakeQuad(n, true); }, 1.01f},
        ShapeCase{"TriangleMesh", {1, 1, 1}, [](SceneNode& n) { MakeQuad(n, false); }, 0.25f},
        ShapeCase{"TriangleMeshScaled", {1, 4, 1}, [](SceneNode& n) { MakeQuad(n, false); }, 1.0f}),
    ReadableParamName{});

// Shrinks the shape in stages to scale zero while a ball is in play above it, which must neither
// log errors nor give the ball a non-finite position. Going back to the full scale must then
// restore the original top.
TEST_P(ShapeTest, ShrinkingToNothingIsQuietAndStaysUsable) {
  SceneNode& n = Node("shape");
  GetParam().make(n);
  RigidBody& ball = Body(Sphere("ball", {0, 3, 0}, 0.25f));
  Steps(60);
  for (float s : {0.5f, 0.1f, 0.01f, 0.0f}) {
    n.SetLocalScale(GetParam().scale * s);
    Steps(2);
  }
  Steps(60);
  EXPECT_THAT(log.Texts(LogLevel::Error), ::testing::IsEmpty());
  EXPECT_TRUE(ball.Position().IsFinite());
  // The ball could lie in the ray's path, so it leaves the world before the measurement.
  ball.Node().SetActive(false);
  n.SetLocalScale(GetParam().scale);
  EXPECT_NEAR(DropDistance(), 5 - GetParam().top, 2e-3f);
}

TEST_F(ColliderTest, OnlyActiveEnabledCollidersAreInTheWorld) {
  SceneNode& parent = Node("parent");
  // Both nodes hang below the parent, so switching it off has to remove two colliders and one body
  // at once.
  BoxCollider& box = Box("box", {0, 0, 0}, {1, 1, 1}, &parent);
  RigidBody& body = Body(Sphere("ball", {0, 3, 0}, 0.5f, &parent));
  EXPECT_EQ(World().ColliderCount(), 2);
  EXPECT_EQ(World().BodyCount(), 1);

  parent.SetActive(false);
  EXPECT_EQ(World().ColliderCount(), 0);
  EXPECT_EQ(World().BodyCount(), 0);
  EXPECT_EQ(DropDistance(), -1.0f);
  parent.SetActive(true);
  EXPECT_EQ(World().ColliderCount(), 2);
  EXPECT_EQ(World().BodyCount(), 1);

  // The ball at y = 3 would stop the ray before it gets to the box.
  body.Node().SetActive(false);
  box.SetEnabled(false);
  EXPECT_EQ(DropDistance(), -1.0f);
  box.SetEnabled(true);
  EXPECT_NEAR(DropDistance(), 4.5f, 1e-3f);
}

TEST_F(ColliderTest, ShapeEditsAndScaleChangesTakeEffectAtTheNextQuery) {
  BoxCollider& box = Box("box", {0, 0, 0});
  EXPECT_NEAR(DropDistance(), 4.5f, 1e-3f);
  // Half of height 4 puts the top at 2, hence a distance of 3; halving the node's scale then
  // lowers the top to 1, hence 4.
  box.SetSize({1, 4, 1});
  EXPECT_NEAR(DropDistance(), 3.0f, 1e-3f);
  box.Node().SetLocalScale({1, 0.5f, 1});
  EXPECT_NEAR(DropDistance(), 4.0f, 1e-3f);
  box.SetCenter({10, 0, 0});
  EXPECT_EQ(DropDistance(), -1.0f);
}

TEST_F(ColliderTest, CollidersBelowABodyMakeOneShapeThatMovesWithIt) {
  Floor();
  SceneNode& table = Node("table");
  table.SetPosition({0, 2, 0});
  RigidBody& body = table.AddComponent<RigidBody>();
  Box("top", {0, 2, 0}, {3, 0.2f, 1}, &table);
  // The legs reach down to 1.5 - 0.4 = 1.1, which is 0.9 below the table's node at y = 2, so the
  // node must come to rest at 0.9.
  Box("legL", {-1.2f, 1.5f, 0}, {0.2f, 0.8f, 0.2f}, &table);
  BoxCollider& right = Box("legR", {1.2f, 1.5f, 0}, {0.2f, 0.8f, 0.2f}, &table);
  Steps(150);
  EXPECT_EQ(right.AttachedRigidbody(), &body);
  EXPECT_NEAR(table.Position().y, 0.9f, 0.02f) << "stands on its legs";
  EXPECT_GT(Vec3::Dot(table.Up(), Vec3::Up()), 0.999f) << "level";
  EXPECT_NEAR(right.Node().Position().y, 0.4f, 0.02f) << "the leg's node moved with the body";
  EXPECT_NEAR(right.Node().Position().x, 1.2f, 0.02f);
}

TEST_F(ColliderTest, ACollidersNewParentDecidesItsBody) {
  Floor();
  RigidBody& cart = Body(Box("cart", {0, 1, 0}));
  BoxCollider& crate = Box("crate", {5, 3, 0});
  // Lets the crate be in the world without a body first, so that the reparenting has to hand an
  // existing collider over to the cart.
  Steps(1);
  EXPECT_EQ(crate.AttachedRigidbody(), nullptr);
  crate.Node().SetParent(&cart.Node());
  crate.Node().SetPosition({0, 1.5f, 0});
  Steps(100);
  EXPECT_EQ(crate.AttachedRigidbody(), &cart);
  EXPECT_NEAR(cart.Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.Node().Position().y, 1.0f, 0.02f) << "rides on the cart, half a unit up";
}

TEST_F(ColliderTest, ATriangleMeshOnADynamicBodyUsesItsHullWithAnError) {
  Floor();
  SceneNode& n = Node("plank");
  n.SetPosition({0, 2, 0});
  MakeQuad(n, false);
  n.AddComponent<RigidBody>();
  Steps(100);
  EXPECT_TRUE(Logged("MeshCollider on 'plank': a dynamic body cannot carry a triangle mesh"));
  // The sheet sits 0.25 above its node, so the node ends 0.25 below the floor.
  EXPECT_NEAR(n.Position().y, -0.25f, 0.03f) << "the flat hull lies on the floor";
}

TEST_F(ColliderTest, TurningIntoATriggerLetsWhatRestsOnItFallThrough) {
  BoxCollider& shelf = Box("shelf", {0, 0, 0}, {4, 0.2f, 4});
  RigidBody& ball = Body(Sphere("ball", {0, 0.6f, 0}, 0.5f));
  Steps(30);
  // Shelf top at 0.1 plus the radius of 0.5.
  EXPECT_NEAR(ball.Position().y, 0.6f, 0.02f);
  shelf.SetTrigger(true);
  Steps(30);
  EXPECT_LT(ball.Position().y, 0.0f);
}

TEST_F(ColliderTest, BouncinessDecidesHowHighABallComesBack) {
  Box("springy", {0, -0.5f, 0}, {2, 1, 2}).SetMaterial({0.6f, 1.0f});
  Box("plain", {3, -0.5f, 0}, {2, 1, 2});
  SphereCollider& lively = Sphere("lively", {0, 2, 0}, 0.25f);
  // Both partners of this pair get the material; the pair at x = 3 keeps the default one.
  lively.SetMaterial({0.6f, 1.0f});
  SphereCollider& dull = Sphere("dull", {3, 2, 0}, 0.25f);
  RigidBody& a = Body(lively);
  RigidBody& b = Body(dull);
  float peakA = 0, peakB = 0;
  Steps(40);  // past the first landing
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    // Sampling before the landing would record the fall from y = 2 instead of the bounce.
    peakA = std::max(peakA, a.Position().y);
    peakB = std::max(peakB, b.Position().y);
  }
  EXPECT_GT(peakA, 1.5f);
  // At rest the centre is at 0.25, so the dull ball may rise by less than 0.05.
  EXPECT_LT(peakB, 0.3f);
}

TEST_F(ColliderTest, InvalidGeometryIsRepairedWithAnError) {
  BoxCollider& box = Box("box", {0, 0, 0});
  box.SetSize({1, 0, 1});
  EXPECT_GT(box.Size().y, 0.0f);
  SphereCollider& s = Sphere("s", {0, 0, 3});
  s.SetRadius(std::nanf(""));
  EXPECT_EQ(s.Radius(), 1.0f);
  MeshCollider& m = Node("mesh").AddComponent<MeshCollider>();
  // Index 5 points past the three vertices. Together with the zero height and the NaN radius this
  // makes the three errors counted below.
  m.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 5});
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);
  Steps(1);  // the broken mesh stands in as a tiny shape without crashing
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

class BodyRemovalTest : public PhysicsFixture {};

// A collider joins its body at the next sync; a body that goes before that (here: the whole
// scene, before its first frame) must not leave the collider pointing at it.
TEST_F(BodyRemovalTest, ABodyRemovedBeforeItsCollidersWereSyncedLeavesNothingDangling) {
  SceneNode& holder = Node("holder");
  holder.AddComponent<RigidBody>();
  Box("part", {0, 0, 0}, {1, 1, 1}, &holder);
  // One collider sits on a child and one on the body's own node, so both arrangements are pending
  // when the scene goes.
  holder.AddComponent<BoxCollider>();
  engine().SetScene(std::make_unique<Scene>("Next", 0));  // tears everything down unsynced
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace rg::test
