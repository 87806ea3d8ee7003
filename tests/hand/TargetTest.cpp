/*
 * Drives a Target component by hand and checks how it answers pushes, gravity, kinematic mode,
 * release areas and touching panels. The shared fixture builds detached node trees, fills in their
 * fields, wakes them and runs one step, so that a test starts from a settled target. Movement
 * tests then change the grip, speed or area, call Move and read the body's velocity after a single
 * physics step; area tests read what a FakeDish recorded. Fields have to be set before Wake, and a
 * force shows in the velocity only after the next Step.
 */
#include "fixtures/EngineFixture.h"
#include "fixtures/ParamNames.h"
#include "hand/FakeDish.h"
#include "hand/GripPoint.h"
#include "hand/HandRig.h"
#include "hand/PanelMoving.h"
#include "hand/Staging.h"
#include "hand/Target.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace rg::test {
namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

// A free target body (mass 1, no gravity) at the origin with a gripper node it is leashed to.
class TargetTest : public EngineFixture {
 protected:
  TargetTest() {
    // The gripper is woken first, so the target is wired to a live GripPoint by the time its own
    // components wake.
    auto grip = Detached("Grip");
    gripPoint = &grip->AddComponent<GripPoint>();
    Wake(scene(), std::move(grip));
    auto root = Detached("Target");
    body = &root->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    root->AddComponent<SphereCollider>().SetRadius(0.02f);
    target = &root->AddComponent<Target>();
    target->speed = 2.0f;
    target->gripPoint = gripPoint;
    target->localTarget = &root->CreateChild("Local");
    Wake(scene(), std::move(root));
    Step(1, kStep);
  }
  // Pushes once by `direction` and lets one physics step take the force.
  Vec3 VelocityAfterPush(Vec3 direction) {
    // Starting from rest makes the result the effect of this push alone: with mass 1, a force of
    // 2.4 over 0.02 s gives 0.048.
    body->SetVelocity(Vec3::Zero());
    target->Move(direction, "Panel");
    Step(1, kStep);
    return body->Velocity();
  }

  ProjectLayers layers;
  GripPoint* gripPoint = nullptr;
  RigidBody* body = nullptr;
  Target* target = nullptr;
};

// One push along z with the gripper set aside along x. At an offset of 0.05 the push acts and slow
// mode halves it. At 0.2 the leash takes the place of the push, so z stays 0 and slow mode changes
// nothing: 0.2 * 50 = 10, which is 0.2 along x after one step.
struct PushCase {
  const char* name;
  Vec3 gripOffset;
  bool slow;
  Vec3 velocity;  // after one step: force * 0.02 / mass
  friend void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }
};

class TargetPushTest : public TargetTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(TargetPushTest, PushOrLeash) {
  const PushCase& pc = GetParam();
  gripPoint->Node().SetPosition(target->Node().Position() + pc.gripOffset);
  if (pc.slow) target->SetSpeedSlow();
  const Vec3 v = VelocityAfterPush({0, 0, 1});
  EXPECT_NEAR(v.x, pc.velocity.x, 1e-3f);
  EXPECT_NEAR(v.y, pc.velocity.y, 1e-3f);
  EXPECT_NEAR(v.z, pc.velocity.z, 1e-3f);
}

// Push force = direction * speed (2) * dt (0.02) * 60 = 2.4; the leash is offset * 50.
INSTANTIATE_TEST_SUITE_P(Cases, TargetPushTest,
                         ::testing::Values(PushCase{"near", {0.05f, 0, 0}, false, {0, 0, 2.4f * kStep}},
                                           PushCase{"nearSlow", {0.05f, 0, 0}, true, {0, 0, 1.2f * kStep}},
                                           PushCase{"far", {0.2f, 0, 0}, false, {10.0f * kStep, 0, 0}},
                                           PushCase{"farSlow", {0.2f, 0, 0}, true, {10.0f * kStep, 0, 0}}),
                         ReadableParamName{});

// SetGravity uses the direction and drops the length, so (0, -5, 0) becomes a velocity of (0, -1,
// 0). It is there at once, without a physics step in between.
TEST_F(TargetTest, GravityIsAUnitPullTowardThePanel) {
  target->SetGravity({0, -5, 0});
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(body->Velocity() == Vec3(0, -1, 0));
}

TEST_F(TargetTest, KinematicTargetIgnoresPullAndPushAndMovesWithItsNode) {
  // The fixture turned gravity off; turning it on here lets the later check tell an untouched flag
  // from one that SetGravity cleared.
  body->SetUseGravity(true);
  target->SetKinematic(true);
  EXPECT_FALSE(target->IsMove());
  target->SetGravity({0, -1, 0});
  EXPECT_TRUE(body->UseGravity());
  EXPECT_TRUE(VelocityAfterPush({0, 0, 1}) == Vec3::Zero());
  // isMoving follows the change of position from step to step: false while the node rests, true in
  // the step after a shift of 0.01, and false again once it has stayed put for one more.
  Step(1, kStep);
  EXPECT_FALSE(target->isMoving);
  target->Node().SetPosition({0.01f, 0, 0});
  Step(1, kStep);
  EXPECT_TRUE(target->isMoving);
  EXPECT_TRUE(target->localTarget->Position() == Vec3(0.01f, 0, 0));
  EXPECT_TRUE(target->localTarget->Rotation() == Quat::Identity());
  Step(1, kStep);
  EXPECT_FALSE(target->isMoving);
  target->SetKinematic(false);
  EXPECT_TRUE(target->IsMove());
  EXPECT_FALSE(body->IsKinematic());
}

// From x = 1.2 the centre is 0.2 away, well inside, and only a push toward it hides the area. At x
// = 1.495 the target is 0.005 short of the rim, where an outward push hides it too.
struct AreaCase {
  const char* name;
  Vec3 start;      // the area is centred on (1, *, 0) with radius 0.5
  Vec3 direction;  // stick push
  bool shown;
  friend void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }
};

class TargetAreaTest : public TargetTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(TargetAreaTest, ReleaseAreaShowsUnlessHeadingInOrLeaving) {
  const AreaCase& ac = GetParam();
  auto dishRoot = Detached("Dish");
  FakeDish* dish = &dishRoot->AddComponent<FakeDish>();
  Wake(scene(), std::move(dishRoot));
  target->Node().SetPosition(ac.start);
  // The centre is 2.5 above a target at height 0.5, more than the radius, so the cases that show
  // the area also prove that height does not count in the distance.
  target->SetSphereAreaMoving(dish, {1, 3, 0}, 0.5f);
  target->Move(ac.direction, "Panel");
  EXPECT_EQ(dish->areaShown, ac.shown);
  EXPECT_EQ(target->IsTargetInArea(), ac.shown);
  if (ac.shown) {
    EXPECT_TRUE(dish->areaPoint == Vec3(1, ac.start.y, 0));  // the centre at the target's height
    EXPECT_FLOAT_EQ(dish->areaRadius, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetAreaTest,
                         ::testing::Values(AreaCase{"standingInside", {1.2f, 0.5f, 0}, {0, 0, 0}, true},
                                           AreaCase{"outward", {1.2f, 0.5f, 0}, {1, 0, 0}, true},
                                           AreaCase{"sideways", {1.2f, 0.5f, 0}, {0, 0, 1}, true},
                                           AreaCase{"towardCentre", {1.2f, 0.5f, 0}, {-1, 0, 0}, false},
                                           AreaCase{"leavingTheRim", {1.495f, 0.5f, 0}, {1, 0, 0}, false},
                                           AreaCase{"standingOutside", {2.0f, 0.5f, 0}, {0, 0, 0}, false}),
                         ReadableParamName{});

TEST_F(TargetTest, AreaModePushesWithAThirdOfTheForce) {
  auto dishRoot = Detached("Dish");
  FakeDish* dish = &dishRoot->AddComponent<FakeDish>();
  Wake(scene(), std::move(dishRoot));
  target->SetSphereAreaMoving(dish, {0, 0, 0}, 1.0f);
  // The grip was left where the target is, so the leash stays out of it: 2.4 / 3 = 0.8, which
  // gives 0.016 after one step.
  EXPECT_NEAR(VelocityAfterPush({0, 0, 1}).z, 2.4f / 3.0f * kStep, 1e-3f);
}

TEST_F(TargetTest, DishThatIsGoneCountsAsAbsent) {
  EXPECT_FALSE(target->IsTargetInArea());
  EXPECT_FALSE(target->IsAreaHas());
  auto dishRoot = Detached("Dish");
  FakeDish* dish = &dishRoot->AddComponent<FakeDish>();
  SceneNode& dishNode = Wake(scene(), std::move(dishRoot));
  target->SetSphereAreaMoving(dish, {0, 0, 0}, 1.0f);
  target->Move({}, "Panel");
  EXPECT_TRUE(target->IsAreaHas());
  EXPECT_TRUE(target->IsTargetInArea());
  Destroy(&dishNode);
  // Lets the destruction take effect. The target was never told that its dish went away, yet from
  // here on it must answer as it did before one was set.
  Step(1, kStep);
  EXPECT_FALSE(target->IsAreaHas());
  EXPECT_FALSE(target->IsTargetInArea());
  target->RemoveArea();
  EXPECT_FALSE(target->IsMoveInArea);
}

// What the target reports of the bodies it keeps touching: only movement panels on "Utils".
class TargetContactTest : public TargetTest {
 protected:
  TargetContactTest() {
    target->AddCollisionListener([this](const Collision&, Component& c) { seen.push_back(&c); });
  }
  struct Other {
    Collider* collider;
    PanelMoving* panel;
  };
  Other Make(const char* name, int layer, bool withPanel) {
    auto n = Detached(name);
    n->SetLayer(layer);
    Collider* c = &n->AddComponent<BoxCollider>();
    PanelMoving* p = withPanel ? &n->AddComponent<PanelMoving>() : nullptr;
    Wake(scene(), std::move(n));
    return {c, p};
  }
  // Hands the target a made-up contact instead of letting physics find one, so the answer depends
  // on the layer and the components alone. Clearing first limits it to this one call.
  std::vector<Component*> Reported(const Other& other) {
    seen.clear();
    Collision collision;
    collision.collider = other.collider;
    target->OnCollisionStay(collision);
    return seen;
  }

  std::vector<Component*> seen;
};

TEST_F(TargetContactTest, OnlyAPanelOnUtilsIsReported) {
  const Other panel = Make("Panel", ProjectLayers::kUtils, true);
  const Other wrongLayer = Make("PackPanel", ProjectLayers::kPackObject, true);
  const Other bare = Make("Wall", ProjectLayers::kUtils, false);
  // The listener gets the PanelMoving component, not the touched collider. The other two bodies
  // each miss one half of the condition: the layer, or the panel.
  EXPECT_EQ(Reported(panel), std::vector<Component*>{panel.panel});
  EXPECT_TRUE(Reported(wrongLayer).empty());
  EXPECT_TRUE(Reported(bare).empty());
}

}  // namespace
}  // namespace rg::test
