/*
 * Checks ray casts, sphere casts and sphere overlaps against a small fixed scene: which colliders
 * are found, in what order and how far away, and how layer masks and trigger handling narrow the
 * result. The fixture names three layers and places the colliders; many queries then start at
 * kFrom, 2 before the origin, and look along +z. Later tests add bodies, move nodes and query
 * again without a step in between, so they also check that a query sees the nodes where they are
 * now.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/ParamNames.h"
#include "platform/physics/PhysicsFixture.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The shifts must match the layer numbers that the fixture names and assigns with SetLayer.
constexpr std::uint32_t kDefault = 1u << 0, kItems = 1u << 1, kWalls = 1u << 2;

// Hand-placed colliders along +z from the origin, on three layers:
//   crate  box    z 1.5..2.5   Items
//   zone   trigger z 3..4      Items
//   wall   box    z 4.9..5.1   Walls (4 wide)
//   ball   sphere z 7.5..8.5   Default
//   pill   capsule around (3, 0, 0), radius 0.25, Default
class QueryTest : public PhysicsFixture {
 protected:
  // The base constructor has reset the layers by now, and its destructor resets them again. All
  // collision rows are full, so only a query's own mask filters by layer.
  QueryTest() {
    std::array<std::string, Layers::kCount> names{};
    names[0] = "Default";
    names[1] = "Items";
    names[2] = "Walls";
    std::array<std::uint32_t, Layers::kCount> masks;
    masks.fill(Layers::kAll);
    Layers::Configure(names, masks);

    Box("crate", {0, 0, 2}).Node().SetLayer(1);
    BoxCollider& zone = Box("zone", {0, 0, 3.5f});
    zone.SetTrigger(true);
    zone.Node().SetLayer(1);
    Box("wall", {0, 0, 5}, {4, 4, 0.2f}).Node().SetLayer(2);
    Sphere("ball", {0, 0, 8}, 0.5f);
    SceneNode& pill = Node("pill");
    pill.SetPosition({3, 0, 0});
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.25f);
    // The height includes the round caps, so the pill reaches from y -0.5 to 0.5; the CapsuleCap
    // ray from y 3 thus travels 2.5.
    capsule.SetHeight(1.0f);
  }

  // The order of the hits is kept, so ElementsAre on the names checks the sorting too.
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.Node()->Name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const auto* c : colliders) out.push_back(c->Node().Name());
    return out;
  }
};

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  std::uint32_t mask;
  QueryTriggers triggers;
  const char* hit;  // "" for a miss
  float distance;
  friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class RaycastTableTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTableTest, ClosestHit) {
  const RayCase& rc = GetParam();
  RaycastHit hit;
  const bool any = Physics::Raycast(rc.origin, rc.direction, hit, rc.maxDistance, rc.mask, rc.triggers);
  // An empty name in the table means that no hit is expected; the distance of such a row is never
  // looked at.
  ASSERT_EQ(any, *rc.hit != '\0');
  if (!any) return;
  EXPECT_EQ(hit.Node()->Name(), rc.hit);
  EXPECT_NEAR(hit.distance, rc.distance, 1e-3f);
  // Distances are measured along the normalized direction, so the point must lie exactly that far
  // along the ray.
  EXPECT_TRUE(hit.point == rc.origin + rc.direction.Normalized() * hit.distance);
  // A dot product of -1 means the normal points straight back along the ray. That holds here
  // because each ray that hits in the table meets its surface squarely.
  EXPECT_NEAR(Vec3::Dot(hit.normal, rc.direction.Normalized()), -1.0f, 1e-3f) << "faces the caster";
}

constexpr float kInf = Physics::kInfinity;
const Vec3 kFrom{0, 0, -2}, kAlongZ{0, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Table, RaycastTableTest,
    ::testing::Values(
        RayCase{"NearestOfAll", kFrom, kAlongZ, kInf, Layers::kAll, QueryTriggers::Collide, "crate", 3.5f},
        RayCase{"MaskSkipsItems", kFrom, kAlongZ, kInf, kWalls | kDefault, QueryTriggers::Collide, "wall", 6.9f},
        RayCase{"MaskDefaultOnly", kFrom, kAlongZ, kInf, kDefault, QueryTriggers::Collide, "ball", 9.5f},
        RayCase{"TriggerHitByDefault", {0, 0, 2.6f}, kAlongZ, kInf, kItems, QueryTriggers::Collide, "zone", 0.4f},
        RayCase{"TriggerIgnored", {0, 0, 2.6f}, kAlongZ, kInf, kItems, QueryTriggers::Ignore, "", 0},
        RayCase{"TooShort", kFrom, kAlongZ, 3.0f, Layers::kAll, QueryTriggers::Collide, "", 0},
        RayCase{"EmptyMask", kFrom, kAlongZ, kInf, 0u, QueryTriggers::Collide, "", 0},
        RayCase{"Capsule", {-2, 0, 0}, {1, 0, 0}, kInf, Layers::kAll, QueryTriggers::Collide, "pill", 4.75f},
        RayCase{"CapsuleCap", {3, 3, 0}, {0, -1, 0}, kInf, Layers::kAll, QueryTriggers::Collide, "pill", 2.5f},
        RayCase{"Backward", {0, 0, 9}, {0, 0, -1}, kInf, Layers::kAll, QueryTriggers::Collide, "ball", 0.5f},
        RayCase{"Miss", {0, 3, -2}, kAlongZ, kInf, Layers::kAll, QueryTriggers::Collide, "", 0},
        RayCase{"ZeroDirection", kFrom, {0, 0, 0}, kInf, Layers::kAll, QueryTriggers::Collide, "", 0}),
    ReadableParamName{});

TEST_F(QueryTest, RaycastAllReportsEachColliderOnceNearestFirst) {
  EXPECT_THAT(Names(Physics::RaycastAll(kFrom, kAlongZ)), ElementsAre("crate", "zone", "wall", "ball"));
  EXPECT_THAT(Names(Physics::RaycastAll(kFrom, kAlongZ, kInf, Layers::kAll, QueryTriggers::Ignore)),
              ElementsAre("crate", "wall", "ball"));
  // A length of 6 ends at z 4, past the zone's front at 3 but short of the wall at 4.9.
  EXPECT_THAT(Names(Physics::RaycastAll(kFrom, kAlongZ, 6.0f)), ElementsAre("crate", "zone"));
  EXPECT_THAT(Names(Physics::RaycastAll(kFrom, kAlongZ, kInf, kDefault)), ElementsAre("ball"));
}

TEST_F(QueryTest, SphereCastFindsWhatARayOfTheSameLineMisses) {
  const Vec3 from{0.9f, 0, -2};  // 0.4 beside the crate's edge
  RaycastHit ray;
  ASSERT_TRUE(Physics::Raycast(from, kAlongZ, ray));
  EXPECT_EQ(ray.Node()->Name(), "wall");

  const auto hits = Physics::SphereCastAll(from, 0.5f, kAlongZ);
  // The ball is included because its centre is 0.9 to the side, less than the two radii of 0.5
  // together.
  EXPECT_THAT(Names(hits), ElementsAre("crate", "zone", "wall", "ball"));
  // The sphere touches the crate's edge when its centre is 0.3 short of the face.
  EXPECT_NEAR(hits[0].distance, 3.2f, 0.05f);
  EXPECT_NEAR(hits[0].point.x, 0.5f, 0.05f);
  EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));

  EXPECT_THAT(Names(Physics::SphereCastAll(from, 0.5f, kAlongZ, kInf, kItems, QueryTriggers::Ignore)),
              ElementsAre("crate"));
  // A radius of 0.3 does not bridge the gap of 0.4 to the crate and the zone, and a length of 4
  // brings the sphere's front only to z 2.3, well before the wall.
  EXPECT_THAT(Names(Physics::SphereCastAll(from, 0.3f, kAlongZ, 4.0f)), IsEmpty()) << "too thin and too short";
  RaycastHit nearest;
  ASSERT_TRUE(Physics::SphereCast(from, 0.5f, kAlongZ, nearest));
  EXPECT_EQ(nearest.Node()->Name(), "crate");
}

TEST_F(QueryTest, SphereCastSkipsWhatItStartsInside) {
  // The sphere starts wholly inside the crate, which is left out. Its front ends at z 6.2, so the
  // ball at 7.5 is out of reach.
  EXPECT_THAT(Names(Physics::SphereCastAll({0, 0, 2}, 0.2f, kAlongZ, 4.0f)), ElementsAre("zone", "wall"));
}

TEST_F(QueryTest, OverlapSphereFindsEverythingItTouches) {
  // The sphere spans z 2.2 to 3.2 and so reaches over the gap between the crate's back at 2.5 and
  // the zone's front at 3. With radius 0.1 it fits inside that gap and touches nothing.
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 2.7f}, 0.5f)), ElementsAre("crate", "zone"));
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 2.7f}, 0.5f, Layers::kAll, QueryTriggers::Ignore)),
              ElementsAre("crate"));
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 2.7f}, 0.5f, kWalls)), IsEmpty());
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 2.7f}, 0.1f)), IsEmpty());
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 2.0f}, 0.1f)), ElementsAre("crate")) << "inside counts";
  std::vector<Collider*> found;
  // All three queries find the crate, so a list that was not cleared between them would hold it
  // three times.
  for (float z : {2.7f, 2.7f, 2.0f}) Physics::OverlapSphere({0, 0, z}, 0.5f, found, Layers::kAll, QueryTriggers::Ignore);
  EXPECT_THAT(Names(found), ElementsAre("crate")) << "a kept list holds the last query's finds only";
}

TEST_F(QueryTest, RayStartingInsideAColliderGoesOnToTheNextOne) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 2}, kAlongZ, hit));
  EXPECT_EQ(hit.Node()->Name(), "zone");
}

TEST_F(QueryTest, CollidersMovedThisFrameAreSeenAtOnce) {
  // Three kinds of movers are covered: a collider without a body, one with a kinematic body on its
  // own node, and one on a child of a kinematic body. A single step runs while they are off to the
  // side; each later move is followed directly by a query.
  BoxCollider& gate = Box("gate", {10, 0, 0});
  BoxCollider& lift = Box("lift", {-10, 0, 0});
  RigidBody& liftBody = Body(lift);
  liftBody.SetKinematic(true);
  SceneNode& arm = Node("arm");
  arm.SetPosition({20, 0, 0});
  arm.AddComponent<RigidBody>().SetKinematic(true);
  // The position is in world space, so the hand sits 0.5 along +z from the arm and keeps that
  // offset when the arm moves.
  BoxCollider& hand = Box("hand", {20, 0, 0.5f}, {1, 1, 0.2f}, &arm);
  Steps(1);

  RaycastHit hit;
  gate.Node().SetPosition({0, 0, 0});
  ASSERT_TRUE(Physics::Raycast(kFrom, kAlongZ, hit));
  EXPECT_EQ(hit.Node()->Name(), "gate");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

  gate.Node().SetPosition({10, 0, 0});
  // The lift's front face is now at z -1.5, ahead of everything else on the ray, and the hit must
  // also name the body that owns the collider.
  lift.Node().SetPosition({0, 0, -1});
  ASSERT_TRUE(Physics::Raycast(kFrom, kAlongZ, hit));
  EXPECT_EQ(hit.Node()->Name(), "lift");
  EXPECT_EQ(hit.Rigidbody(), &liftBody);

  lift.Node().SetPosition({-10, 0, 0});
  ASSERT_TRUE(Physics::Raycast(kFrom, kAlongZ, hit));
  EXPECT_EQ(hit.Node()->Name(), "crate") << "gone from where it was";

  arm.SetPosition({0, 0, -1.7f});  // carries the hand to z -1.3 .. -1.1
  ASSERT_TRUE(Physics::Raycast(kFrom, kAlongZ, hit));
  EXPECT_EQ(hit.Node()->Name(), "hand");
  EXPECT_NEAR(hit.distance, 0.7f, 1e-3f);
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, -1.2f}, 0.05f)), ElementsAre("hand"));
  (void)hand;
}

TEST_F(QueryTest, DynamicBodiesAreSeenWhereTheLastStepLeftThem) {
  RigidBody& faller = Body(Sphere("faller", {0, 5, 0}, 0.5f));
  Steps(30);  // falls about 4.4
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, kInf, kDefault));
  EXPECT_EQ(hit.Node()->Name(), "faller");
  // The expected distance is taken from the body's own position plus its radius, so the check does
  // not depend on how far it fell.
  EXPECT_NEAR(hit.distance, 10 - (faller.Position().y + 0.5f), 1e-3f);
}

TEST_F(QueryTest, NonFiniteQueriesAreRefused) {
  const float nan = std::nanf("");
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, kAlongZ, hit));
  EXPECT_THAT(Physics::SphereCastAll(kFrom, nan, kAlongZ), IsEmpty());
  EXPECT_THAT(Physics::OverlapSphere({0, nan, 0}, 1.0f), IsEmpty());
  // Each of the three queries has one NaN, in the origin, the radius or the centre, and each is
  // expected to log exactly one error.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);
}

TEST_F(QueryTest, ChildrenOfABodyKeepTheirOwnLayers) {
  SceneNode& robot = Node("robot");
  robot.SetPosition({0, 0, -1});
  robot.AddComponent<RigidBody>().SetKinematic(true);
  BoxCollider& shell = Box("shell", {0, 0, -1}, {1, 1, 0.2f}, &robot);
  shell.Node().SetLayer(2);
  // The core spans z -0.6 to -0.4, behind the shell at -1.1 to -0.9. With the Items mask the ray
  // must pass through the shell, which works only if each collider is filtered by its own node's
  // layer and not by one layer for the whole body.
  Box("core", {0, 0, -0.5f}, {0.2f, 0.2f, 0.2f}, &robot).Node().SetLayer(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kFrom, kAlongZ, hit, kInf, kItems));
  EXPECT_EQ(hit.Node()->Name(), "core");
  ASSERT_TRUE(Physics::Raycast(kFrom, kAlongZ, hit, kInf, kWalls));
  EXPECT_EQ(hit.Node()->Name(), "shell");
  // The collider sits on a child node, but the hit reports the body of the parent.
  EXPECT_EQ(hit.Rigidbody(), robot.GetComponent<RigidBody>());
}

}  // namespace
}  // namespace rg::test
