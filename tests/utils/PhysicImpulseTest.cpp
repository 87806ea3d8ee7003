/*
 * Checks a one-time push on a slice: the body is released from kinematic mode, then gets a single
 * impulse against its forward direction. One test lets a frame free the body first, the other
 * pushes before any frame has run.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/physics/RigidBody.h"
#include "utils/PhysicImpulse.h"

namespace rg::test {
namespace {

class PhysicImpulseTest : public EngineFixture {};

TEST_F(PhysicImpulseTest, TheFirstImpulsePushesAgainstForwardOnceAndFreesTheBody) {
  struct Case {
    const char* name;
    Vec3 euler;
    float mass;
    Vec3 velocity;  // after the push: -forward * 0.1 / mass
  };
  // A 90 degree turn about y points forward to +x, so half a kilogram gets -0.1 / 0.5 = -0.2 along
  // x.
  const std::vector<Case> cases = {
      {"facing +z", {0, 0, 0}, 1.0f, {0, 0, -0.1f}},
      {"turned to +x, half a kilogram", {0, 90, 0}, 0.5f, {-0.2f, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode& slice = Node("Slice");
    slice.SetEulerAngles(c.euler);
    RigidBody& body = slice.AddComponent<RigidBody>();
    body.SetMass(c.mass);
    // Gravity would add its own velocity during the frame and spoil the comparison.
    body.SetUseGravity(false);
    body.SetKinematic(true);
    PhysicImpulse& impulse = slice.AddComponent<PhysicImpulse>();
    Step();
    EXPECT_FALSE(body.IsKinematic());

    impulse.Impulse();
    EXPECT_FALSE(impulse.isOne);
    Vec3 v = body.Velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
    // isOne is already false, so a second call must leave the velocity as it was.
    impulse.Impulse();
    EXPECT_NEAR((body.Velocity() - v).Magnitude(), 0.0f, 1e-6f);
    Destroy(&slice);
    Step();
  }
}

TEST_F(PhysicImpulseTest, APushBeforeTheFirstFrameStillFreesTheBodyFirst) {
  SceneNode& piece = Node("Piece");
  RigidBody& body = piece.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetKinematic(true);
  SceneNode& slice = Node("Slice", &piece);
  PhysicImpulse& impulse = slice.AddComponent<PhysicImpulse>();
  impulse.Impulse();  // the body sits on the parent: freed, but the slice has none to push
  EXPECT_FALSE(body.IsKinematic());
  // The single push counts as spent even though no body received it.
  EXPECT_FALSE(impulse.isOne);
  EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace rg::test
