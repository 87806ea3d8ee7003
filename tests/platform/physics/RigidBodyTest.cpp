/*
 * Checks how a rigid body answers pushes, drag, blasts, bad numbers, constraints, kinematic moves
 * and sleep, by comparing its state after a few steps with values worked out by hand. The shared
 * pattern is to build a collider with the fixture's helpers, wrap it with Body, change it, call
 * Steps and read back velocity, position or the log. The expected numbers rest on a step of 0.02 s
 * and a gravity of -9.81, so a change to either breaks many of them. The parameterised suites each
 * run one test body over a table of named cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixtures/ParamNames.h"
#include "platform/physics/PhysicsFixture.h"

namespace rg::test {
namespace {

// The mass and radius chosen in FreeBall are baked into the ForceModeTest table, so changing them
// here means working out that table again.
class RigidBodyTest : public PhysicsFixture {
 protected:
  // A weightless ball of mass 2 and radius 0.5 (inertia 0.4 m r^2 = 0.2) with no damping.
  RigidBody& FreeBall(Vec3 at = {}) {
    RigidBody& b = Body(Sphere("ball", at, 0.5f), 2.0f);
    // With gravity left on, each step would add -0.1962 to the y velocity, and the tests that
    // expect y to stay put would fail.
    b.SetUseGravity(false);
    // Spin is compared again after a second step without a push, where angular drag would show up
    // as a loss. Linear drag is not set here because the tests count on a new body having none.
    b.SetAngularDrag(0);
    return b;
  }
};

// Force is scaled by the step and divided by mass (or inertia), Impulse is divided by mass alone,
// Acceleration is scaled by the step alone, and VelocityChange is taken as it is. Each mode has
// one row for a push and one for a torque.
struct ModeCase {
  const char* name;
  bool torque;
  ForceMode mode;
  float expected;  // change of speed (or spin) after one step for a push of 1 along x
  // GoogleTest finds this friend through argument-dependent lookup and prints the name in its
  // messages instead of the raw bytes of the struct.
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class ForceModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, VelocityChangeAfterOneStep) {
  const ModeCase& mc = GetParam();
  RigidBody& ball = FreeBall();
  // The body has already been through one step when the push arrives, so the measured change
  // belongs to the push and not to the body's first step.
  Steps(1);
  if (mc.torque)
    ball.AddTorque({1, 0, 0}, mc.mode);
  else
    ball.AddForce({1, 0, 0}, mc.mode);
  Steps(1);
  // For a torque, x is the spin about the x axis: with inertia 0.2 an impulse of 1 becomes a spin
  // of 5.
  const Vec3 v = mc.torque ? ball.AngularVelocity() : ball.Velocity();
  EXPECT_NEAR(v.x, mc.expected, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-6f);
  // A second step without a new push tells a one-step force from a lasting one: in the Force case
  // a push that stayed would read 0.02 here instead of 0.01.
  Steps(1);
  const Vec3 later = mc.torque ? ball.AngularVelocity() : ball.Velocity();
  EXPECT_NEAR(later.x, mc.expected, 1e-4f) << "a force lasts one step";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{"Force", false, ForceMode::Force, 1.0f * 0.02f / 2.0f},
                                           ModeCase{"Acceleration", false, ForceMode::Acceleration, 0.02f},
                                           ModeCase{"Impulse", false, ForceMode::Impulse, 0.5f},
                                           ModeCase{"VelocityChange", false, ForceMode::VelocityChange, 1.0f},
                                           ModeCase{"TorqueForce", true, ForceMode::Force, 0.02f / 0.2f},
                                           ModeCase{"TorqueAcceleration", true, ForceMode::Acceleration, 0.02f},
                                           ModeCase{"TorqueImpulse", true, ForceMode::Impulse, 1.0f / 0.2f},
                                           ModeCase{"TorqueVelocityChange", true, ForceMode::VelocityChange, 1.0f}),
                         ReadableParamName{});

TEST_F(RigidBodyTest, ForcesAddedBetweenStepsAddUpAndGravityActs) {
  RigidBody& ball = Body(Sphere("ball", {0, 10, 0}), 2.0f);
  Steps(1);
  // The first step has already given the ball some falling speed, so the checks compare with this
  // snapshot and see the gain of a single step.
  const Vec3 before = ball.Velocity();
  ball.AddForce({2, 0, 0});
  ball.AddForce({2, 0, 0});
  Steps(1);
  // Both pushes count: 2 + 2 = 4 over 0.02 s on mass 2 gives 0.04. If the second call replaced the
  // first, this would be 0.02.
  EXPECT_NEAR(ball.Velocity().x - before.x, 4.0f * 0.02f / 2.0f, 1e-5f);
  EXPECT_NEAR(ball.Velocity().y - before.y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(RigidBodyTest, DragTakesItsShareOfTheVelocityEachStep) {
  RigidBody& ball = FreeBall();
  ball.SetDrag(5);
  ball.SetVelocity({1, 0, 0});
  Steps(1);
  // Drag 5 over 0.02 s takes a tenth, leaving 0.9. The tolerance is tight enough to reject
  // exponential decay, which would leave about 0.9048.
  EXPECT_NEAR(ball.Velocity().x, 1.0f - 5 * 0.02f, 1e-4f);
}

struct BlastCase {
  const char* name;
  Vec3 body;
  float upwards;
  Vec3 expected;  // velocity change of a body of mass 1 for an impulse blast of 10, radius 4
  friend void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }
};

class ExplosionTest : public RigidBodyTest, public ::testing::WithParamInterface<BlastCase> {};

// The strength is 10 * (1 - distance / 4) along the line from the centre to the body: 7.5 at
// distance 1, 2.5 at distance 3, and nothing from 4 outwards.
TEST_P(ExplosionTest, FallsOffLinearlyToTheRadius) {
  const BlastCase& bc = GetParam();
  RigidBody& ball = Body(Sphere("ball", bc.body, 0.1f), 1.0f);
  // The step below would otherwise leave a falling speed of -0.1962 in the velocity that is
  // compared as a whole.
  ball.SetUseGravity(false);
  Steps(1);
  // No step follows the blast, so an impulse has to show in Velocity() at once.
  ball.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, bc.upwards, ForceMode::Impulse);
  EXPECT_TRUE((ball.Velocity() - bc.expected).SqrMagnitude() < 1e-8f)
      << ball.Velocity().x << ", " << ball.Velocity().y << ", " << ball.Velocity().z;
}

// In the Upwards case the falloff still uses the distance to the real centre, 2 of 4, hence 5.
// Measured from the lowered centre the distance would be 2.83 and the strength only about 2.9.
INSTANTIATE_TEST_SUITE_P(Distances, ExplosionTest,
                         ::testing::Values(BlastCase{"Quarter", {1, 0, 0}, 0, {7.5f, 0, 0}},
                                           BlastCase{"Half", {0, 0, -2}, 0, {0, 0, -5}},
                                           BlastCase{"ThreeQuarters", {0, 3, 0}, 0, {0, 2.5f, 0}},
                                           BlastCase{"AtTheRadius", {4, 0, 0}, 0, {0, 0, 0}},
                                           BlastCase{"Outside", {5, 0, 0}, 0, {0, 0, 0}},
                                           // The centre sinks by 2 for the direction only: (2, 2, 0) at half strength.
                                           BlastCase{"Upwards", {2, 0, 0}, 2, {5 * 0.70710678f, 5 * 0.70710678f, 0}}),
                         ReadableParamName{});

// Linear falloff would divide by the radius, so 0 is a case of its own that means no falloff. At
// 50 units the ball still gains the full 4, and its mass of 2 plays no part because the mode is
// VelocityChange.
TEST_F(RigidBodyTest, ExplosionOfRadiusZeroPushesWithFullForceAtAnyDistance) {
  RigidBody& ball = FreeBall({0, 0, 50});
  Steps(1);
  ball.AddExplosionForce(4.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::VelocityChange);
  EXPECT_NEAR(ball.Velocity().z, 4.0f, 1e-5f);
}

struct BadInput {
  const char* name;
  // Makes exactly one bad call on the ball, since the test expects exactly one error from it.
  std::function<void(RigidBody&)> apply;
  friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

class NonFiniteTest : public RigidBodyTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(NonFiniteTest, IsRefusedWithAnErrorAndNeverReachesTheSimulation) {
  RigidBody& ball = FreeBall({0, 1, 0});
  // A steady glide to compare with: if the bad value is dropped and nothing else is touched, the
  // ball carries on at 1 unit a second.
  ball.SetVelocity({1, 0, 0});
  Steps(1);
  // Drops whatever the setup logged, so the count below belongs to the bad input alone.
  log.Clear();
  GetParam().apply(ball);
  // Several steps, so that an error repeated on each of them would push the count above 1.
  Steps(3);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "one error, at the call or at the next step";
  EXPECT_TRUE(ball.Position().IsFinite());
  // Checked apart from the body because the NodePosition case puts the bad value into the node
  // itself, which has to hold a finite position again afterwards.
  EXPECT_TRUE(ball.Node().Position().IsFinite());
  // An exact comparison works because neither gravity nor drag touches this ball; a refused
  // velocity must leave the old one in place.
  EXPECT_TRUE(ball.Velocity() == Vec3(1, 0, 0));
  // One step before the bad input and three after it make 4 * 0.02 = 0.08. A refusal that lost a
  // step or reset the position would miss this.
  EXPECT_NEAR(ball.Position().x, 0.08f, 1e-4f);
  EXPECT_NEAR(ball.Position().y, 1.0f, 1e-6f);
}

// At namespace scope these can be used by the lambdas below without a capture.
const float kNan = std::nanf("");
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Inputs, NonFiniteTest,
                         ::testing::Values(BadInput{"Force",
                                                    [](RigidBody& b) {
                                                      b.AddForce({kNan, 0, 0});
                                                    }},
                                           BadInput{"Impulse",
                                                    [](RigidBody& b) {
                                                      b.AddForce({0, kInf, 0}, ForceMode::Impulse);
                                                    }},
                                           BadInput{"ForceAtPosition",
                                                    [](RigidBody& b) {
                                                      // The force is finite and the point alone is bad; it
                                                      // would reach the spin through the lever arm.
                                                      b.AddForceAtPosition({1, 0, 0}, {0, kNan, 0});
                                                    }},
                                           BadInput{"Torque",
                                                    [](RigidBody& b) {
                                                      b.AddTorque({0, 0, kNan}, ForceMode::VelocityChange);
                                                    }},
                                           BadInput{"Velocity",
                                                    [](RigidBody& b) {
                                                      b.SetVelocity({kNan, 0, 0});
                                                    }},
                                           BadInput{"AngularVelocity",
                                                    [](RigidBody& b) {
                                                      // Negative infinity, so a check that looks for the
                                                      // positive one alone is not enough.
                                                      b.SetAngularVelocity({0, -kInf, 0});
                                                    }},
                                           BadInput{"Position",
                                                    [](RigidBody& b) {
                                                      b.SetPosition({0, kNan, 0});
                                                    }},
                                           BadInput{"Rotation",
                                                    [](RigidBody& b) {
                                                      b.SetRotation({kNan, 0, 0, 1});
                                                    }},
                                           BadInput{"MovePosition",
                                                    [](RigidBody& b) {
                                                      // The ball is dynamic, not kinematic, and the bad
                                                      // target still has to be refused with one error.
                                                      b.MovePosition({kInf, 0, 0});
                                                    }},
                                           BadInput{"ExplosionForce",
                                                    [](RigidBody& b) { b.AddExplosionForce(kNan, {}, 1); }},
                                           BadInput{"ExplosionCentre",
                                                    [](RigidBody& b) {
                                                      b.AddExplosionForce(1, {kNan, 0, 0}, 1);
                                                    }},
                                           BadInput{"Mass", [](RigidBody& b) { b.SetMass(kNan); }},
                                           BadInput{"NodePosition",
                                                    [](RigidBody& b) {
                                                      // This goes around the body's own setters, so the
                                                      // bad value has to be caught when the node's pose is
                                                      // taken over.
                                                      b.Node().SetPosition({kNan, 0, 0});
                                                    }}),
                         ReadableParamName{});

TEST_F(RigidBodyTest, NonFiniteGravityIsRefusedOnce) {
  RigidBody& ball = Body(Sphere("ball", {0, 10, 0}));
  Physics::SetGravity({0, kNan, 0});
  Steps(3);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  // Three steps at the old gravity give about -0.589, while two would give only -0.392, so a step
  // that lost its gravity fails here.
  EXPECT_LT(ball.Velocity().y, -0.5f) << "the old gravity stays";
}

TEST_F(RigidBodyTest, EachEngineKeepsAGravityOfItsOwn) {
  Physics::SetGravity({0, -1, 0});
  {
    // Physics has a static interface that speaks to the current engine. This one takes that role
    // while it lives, and the fixture's engine has it again after the closing brace.
    Engine other;
    EXPECT_EQ(Physics::Gravity().y, -9.81f) << "a new engine starts with the standard gravity";
    // Must vanish together with the inner engine; if gravity were one global value, the check
    // after the block would read -20.
    Physics::SetGravity({0, -20, 0});
  }
  EXPECT_EQ(Physics::Gravity().y, -1.0f) << "the other engine's gravity stayed its own";
}

TEST_F(RigidBodyTest, ConstraintsFreezeTheChosenAxes) {
  RigidBody& ball = Body(Sphere("ball", {0, 5, 0}));
  ball.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // The frozen axis has to swallow the 3 along y, while the free x axis keeps its 1 unit a second.
  ball.SetVelocity({1, 3, 0});
  ball.AddTorque({0, 0, 5}, ForceMode::VelocityChange);
  Steps(10);
  EXPECT_NEAR(ball.Position().y, 5.0f, 1e-6f);
  // Ten steps of 0.02 s at speed 1.
  EXPECT_NEAR(ball.Position().x, 0.2f, 1e-4f);
  EXPECT_TRUE(ball.AngularVelocity() == Vec3::Zero());

  ball.SetConstraints(RigidbodyConstraints::None);
  Steps(10);
  // Ten steps of free fall cover 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 10), about 0.216, which
  // brings the ball to about 4.78. Speed that had built up while y was frozen would take it lower.
  EXPECT_LT(ball.Position().y, 4.9f) << "falls once free";
}

TEST_F(RigidBodyTest, WithoutGravityABodyKeepsItsVelocity) {
  RigidBody& ball = FreeBall({0, 5, 0});
  ball.SetVelocity({0, 0, 1});
  // Fifty steps make one second, so the ball should be 1 unit along z.
  Steps(50);
  EXPECT_NEAR(ball.Position().y, 5.0f, 1e-6f);
  EXPECT_NEAR(ball.Position().z, 1.0f, 1e-4f);
  ball.SetUseGravity(true);
  Steps(1);
  // Exactly one step's worth of gravity: the time spent without it must not be made up for.
  EXPECT_NEAR(ball.Velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsNodeAndPushesDynamicOnesAside) {
  Floor();
  RigidBody& pusher = Body(Box("pusher", {-2, 0.5f, 0}));
  pusher.SetKinematic(true);
  RigidBody& crate = Body(Box("crate", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}));
  Steps(10);
  // Moving in small bits with a step after each gives the pusher a speed of 0.03 / 0.02 = 1.5.
  // Moving the whole 1.8 at once would be a jump at 90 units a second.
  for (int i = 0; i < 60; ++i) {
    pusher.Node().Translate({0.03f, 0, 0}, Space::World);
    Steps(1);
  }
  EXPECT_NEAR(pusher.Position().x, -2 + 1.8f, 1e-4f);
  // Half of the pusher and half of the crate make 0.5 + 0.25 = 0.75 between the centres when they
  // touch; 0.7 leaves room for a slight overlap.
  EXPECT_GT(crate.Position().x, pusher.Position().x + 0.7f) << "pushed ahead";
  EXPECT_NEAR(pusher.Velocity().x, 1.5f, 1e-3f) << "a kinematic body's velocity follows its motion";
  pusher.AddForce({100, 0, 0});
  Steps(1);
  EXPECT_NEAR(pusher.Position().x, -2 + 1.8f, 1e-4f) << "forces do not move it";
}

TEST_F(RigidBodyTest, SwitchingKindClearsTheVelocityAndKeepsThePose) {
  RigidBody& ball = Body(Sphere("ball", {0, 10, 0}));
  Steps(20);
  const Vec3 at = ball.Position();
  ball.SetKinematic(true);
  EXPECT_TRUE(ball.Velocity() == Vec3::Zero());
  Steps(20);
  EXPECT_TRUE(ball.Position() == at) << "kinematic bodies ignore gravity";
  // A jump like this gives the kinematic body a velocity of 3 / 0.02 = 150 along x for the next
  // step, which must not be carried over when it turns dynamic.
  ball.Node().SetPosition({3, 3, 3});
  Steps(1);
  ball.SetKinematic(false);
  EXPECT_TRUE(ball.Velocity() == Vec3::Zero()) << "no leftover of the jump";
  Steps(1);
  // The velocity is updated before the position, so the very first step already falls by 9.81 *
  // 0.02 * 0.02, about 0.004.
  EXPECT_NEAR(ball.Position().y, 3 - 9.81f * 0.02f * 0.02f, 1e-4f);
}

TEST_F(RigidBodyTest, MovePositionTakesAKinematicBodyThereDuringTheNextStep) {
  RigidBody& lift = Body(Box("lift", {0, 0, 0}));
  lift.SetKinematic(true);
  Steps(1);
  lift.MovePosition({0, 1, 0});
  lift.MoveRotation(Quat::Euler(0, 90, 0));
  EXPECT_TRUE(lift.Node().Position() == Vec3::Zero()) << "not before the step";
  Steps(1);
  EXPECT_TRUE(lift.Node().Position() == Vec3(0, 1, 0));
  EXPECT_TRUE(lift.Node().Rotation() == Quat::Euler(0, 90, 0));
  // The move is spread over the step that performs it: 1 unit in 0.02 s is 50 units a second.
  EXPECT_NEAR(lift.Velocity().y, 50.0f, 1e-2f);
}

struct WakeCase {
  const char* name;
  std::function<void(RigidBody&)> nudge;
  friend void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }
};

class WakeTest : public RigidBodyTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, ASleepingBodyWakesWhenTouched) {
  Floor();
  RigidBody& crate = Body(Box("crate", {0, 0.5f, 0}));
  // Four seconds, enough for the resting crate to be put to sleep.
  Steps(200);
  // An assertion that ends the test, because a crate that had not gone to sleep would pass the
  // check below without being woken.
  ASSERT_TRUE(crate.IsSleeping());
  GetParam().nudge(crate);
  Steps(1);
  EXPECT_FALSE(crate.IsSleeping());
}

INSTANTIATE_TEST_SUITE_P(Ways, WakeTest,
                         ::testing::Values(WakeCase{"Force",
                                                    [](RigidBody& b) {
                                                      b.AddForce({1, 0, 0});
                                                    }},
                                           WakeCase{"Torque",
                                                    [](RigidBody& b) {
                                                      b.AddTorque({0, 1, 0});
                                                    }},
                                           WakeCase{"Velocity",
                                                    [](RigidBody& b) {
                                                      // So slow that the speed alone would hardly count as
                                                      // motion; the call itself has to do the waking.
                                                      b.SetVelocity({0.001f, 0, 0});
                                                    }},
                                           WakeCase{"Position",
                                                    [](RigidBody& b) {
                                                      b.SetPosition({0, 0.6f, 0});
                                                    }},
                                           WakeCase{"MovePosition",
                                                    [](RigidBody& b) {
                                                      b.MovePosition({0, 0.6f, 0});
                                                    }},
                                           WakeCase{"NodeMoved",
                                                    [](RigidBody& b) {
                                                      b.Node().Translate({0.1f, 0, 0});
                                                    }},
                                           WakeCase{"Explosion",
                                                    [](RigidBody& b) {
                                                      b.AddExplosionForce(1, {0, 0, 0}, 5);
                                                    }},
                                           WakeCase{"WakeUp", [](RigidBody& b) { b.WakeUp(); }}),
                         ReadableParamName{});

TEST_F(RigidBodyTest, MovingOrRemovingTheGroundWakesWhatRestsOnIt) {
  BoxCollider& ground = Floor();
  RigidBody& crate = Body(Box("crate", {0, 0.5f, 0}));
  Steps(200);
  ASSERT_TRUE(crate.IsSleeping());
  // The floor has no body of its own, so the sleeping crate must be woken by the change to the
  // collider's node. Falling 1 unit takes about 0.45 s, and the 30 steps below give it 0.6 s.
  ground.Node().Translate({0, -1, 0}, Space::World);
  Steps(30);
  EXPECT_NEAR(crate.Position().y, -0.5f, 0.02f) << "followed the ground down";
  // The crate has to be asleep a second time, otherwise the next part would not show that
  // disabling the collider wakes it.
  Steps(200);
  ASSERT_TRUE(crate.IsSleeping());
  ground.SetEnabled(false);
  Steps(10);
  // From -0.5 a free fall of ten steps reaches about -0.72.
  EXPECT_LT(crate.Position().y, -0.6f);
}

TEST_F(RigidBodyTest, InvalidSettingsAreRepairedWithAnError) {
  RigidBody& ball = FreeBall();
  ball.SetMass(-1);
  EXPECT_GT(ball.Mass(), 0.0f);
  ball.SetDrag(-2);
  EXPECT_EQ(ball.Drag(), 0.0f);
  // One error for each bad setter. FreeBall's own angular drag of 0 is valid and must not add a
  // third.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace rg::test
