/*
 * Tests which trigger and collision events reach which components, in what order and with what
 * data. Recorder components on the nodes collect events as strings of the kind and the other
 * node's name, or run a test's own reaction; the tests step the world and compare the lists.
 * Runs() shows consecutive equal events as one entry, which suits long rows of stays, while
 * Count() gives their number. Many tests use floating balls and overlapping trigger boxes, so that
 * the overlap alone matters, and clear the recorded events once the starting state is reached.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/ParamNames.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PhysicsRecorder.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventsTest : public PhysicsFixture {
 protected:
  // A ball of radius 0.25 that floats without gravity.
  RigidBody& Ball(const std::string& name, Vec3 at) {
    RigidBody& b = Body(Sphere(name, at, 0.25f));
    b.SetUseGravity(false);
    return b;
  }
  BoxCollider& Zone(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}) {
    BoxCollider& z = Box(name, at, size);
    z.SetTrigger(true);
    return z;
  }
  // Adds a new recorder with each call, so calling it twice for the same node gives two
  // independent listeners.
  static PhysicsRecorder& Record(Component& c) { return c.Node().AddComponent<PhysicsRecorder>(); }
};

TEST_F(EventsTest, BallPassingThroughATriggerEntersStaysAndExitsOnBothSides) {
  PhysicsRecorder& zone = Record(Zone("zone", {0, 0, 0}));
  RigidBody& ball = Ball("ball", {-2, 0, 0});
  PhysicsRecorder& rec = Record(ball);
  ball.SetVelocity({2, 0, 0});  // 0.04 per step: inside for about 1.5 / 0.04 steps
  Steps(100);
  EXPECT_THAT(zone.Runs(), ElementsAre("TriggerEnter:ball", "TriggerStay:ball", "TriggerExit:ball"));
  EXPECT_THAT(rec.Runs(), ElementsAre("TriggerEnter:zone", "TriggerStay:zone", "TriggerExit:zone"));
  // The ball overlaps while its centre is between -0.75 and 0.75, the zone's half size plus the
  // radius. That takes 1.5 / 0.04 = 37.5 steps, one of which is the enter.
  EXPECT_NEAR(zone.Count("TriggerStay:ball"), 36, 2);
  EXPECT_EQ(zone.Count("TriggerEnter:ball"), 1);
  EXPECT_TRUE(ball.Velocity() == Vec3(2, 0, 0)) << "a trigger does not push back";
}

TEST_F(EventsTest, LeavingOneTriggerForAnotherInOneStepReportsTheExitFirst) {
  Zone("first", {0, 0, 0});
  Zone("second", {3, 0, 0});
  RigidBody& ball = Ball("ball", {0, 0, 0});
  PhysicsRecorder& rec = Record(ball);
  Steps(2);
  // Drops the enter for the first zone, so the list holds just what the jump causes.
  rec.events.clear();
  ball.SetPosition({3, 0, 0});
  Steps(1);
  EXPECT_THAT(rec.events, ElementsAre("TriggerExit:first", "TriggerEnter:second"));
}

TEST_F(EventsTest, BodyRestingInsideATriggerKeepsStayingAfterItSleepsUntilItLeaves) {
  Floor();
  PhysicsRecorder& zone = Record(Zone("zone", {0, 0.5f, 0}));
  // The crate lands with its centre at 0.2, inside the zone's range of 0 to 1.
  RigidBody& ball = Body(Box("crate", {0, 1.2f, 0}, {0.4f, 0.4f, 0.4f}));
  Steps(300);
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_THAT(zone.Runs(), ElementsAre("TriggerEnter:crate", "TriggerStay:crate"));
  zone.events.clear();
  Steps(10);
  EXPECT_EQ(zone.Count("TriggerStay:crate"), 10) << "one stay per step while at rest";

  ball.SetPosition({5, 0.2f, 0});
  Steps(2);
  // The list was not cleared after the ten steps above, so their stays form the first entry.
  EXPECT_THAT(zone.Runs(), ElementsAre("TriggerStay:crate", "TriggerExit:crate"));
}

TEST_F(EventsTest, ABodyMovedInAndOutOfATriggerAlongItsFaceNormalEntersAndExitsEachTime) {
  BoxCollider& volume = Zone("zone", {0, 0.8f, 0}, {0.6f, 0.8f, 0.6f});
  // Offsets the collider from its node: the centre lies at 0.8 + 0.3 = 1.1, so the zone covers y
  // from 0.7 to 1.5 and holds the ball at y = 1.
  volume.SetCenter({0, 0.3f, 0});
  PhysicsRecorder& zone = Record(volume);
  // A solid plate with its top at 0.81. The ball's lowest point is 0.98, so the two do not touch.
  Box("top", {0, 0.8f, 0}, {0.6f, 0.02f, 0.6f}, &volume.Node());
  RigidBody& ball = Body(Sphere("ball", {0, 1, 0}, 0.02f));
  ball.SetUseGravity(false);
  // Another body resting in the zone, as the gripper rests in the dish's volume.
  SphereCollider& stayer = Sphere("stayer", {0, 1, 0}, 0.1f);
  stayer.SetTrigger(true);
  Body(stayer).SetKinematic(true);
  Steps(2);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    zone.events.clear();
    ball.SetPosition({3, 1, 0});  // straight out through the nearest face
    Steps(2);
    EXPECT_EQ(zone.Count("TriggerExit:ball"), 1);
    EXPECT_EQ(zone.Count("TriggerStay:ball"), 0);
    ball.SetPosition({0, 1, 0});  // back to the very same place
    Steps(2);
    EXPECT_EQ(zone.Count("TriggerEnter:ball"), 1);
    // Of the two steps, the first gives the enter and the second the stay.
    EXPECT_EQ(zone.Count("TriggerStay:ball"), 1);
  }
}

TEST_F(EventsTest, ContactReportsTheOtherSideItsBodyPointsAndRelativeVelocityToBoth) {
  PhysicsRecorder& floor = Record(Floor());
  RigidBody& ball = Body(Sphere("ball", {0, 1.0f, 0}, 0.5f), 2.0f);
  PhysicsRecorder& rec = Record(ball);
  ball.SetVelocity({0, -3, 0});
  ball.SetUseGravity(false);
  // The ball closes a gap of 0.5 at 0.06 per step. Stopping at the first event keeps lastCollision
  // on the enter.
  for (int i = 0; i < 50 && rec.events.empty(); ++i) Steps(1);
  ASSERT_THAT(rec.events, ElementsAre("CollisionEnter:Floor"));
  ASSERT_THAT(floor.events, ElementsAre("CollisionEnter:ball"));

  // This refers to the recorder's own member, so it has to be read before further steps change it;
  // after the exit below it holds no contacts.
  const Collision& onBall = rec.lastCollision;
  EXPECT_EQ(onBall.rigidbody, nullptr) << "the floor is static";
  EXPECT_EQ(&onBall.thisCollider->Node(), &ball.Node());
  ASSERT_GE(onBall.contactCount, 1);
  EXPECT_NEAR(onBall.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor toward the ball";
  EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.02f);
  // Velocity of the other side minus that of the receiver: 0 - (-3) = 3 for the ball, and -3 - 0 =
  // -3 for the floor.
  EXPECT_NEAR(onBall.relativeVelocity.y, 3.0f, 1e-3f);

  const Collision& onFloor = floor.lastCollision;
  EXPECT_EQ(onFloor.rigidbody, &ball);
  EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onFloor.relativeVelocity.y, -3.0f, 1e-3f);

  Steps(5);
  EXPECT_THAT(rec.Runs(), ElementsAre("CollisionEnter:Floor", "CollisionStay:Floor"));
  ball.SetPosition({0, 5, 0});
  Steps(2);
  EXPECT_THAT(rec.Runs(), ElementsAre("CollisionEnter:Floor", "CollisionStay:Floor", "CollisionExit:Floor"));
  EXPECT_EQ(rec.lastCollision.contactCount, 0);
}

TEST_F(EventsTest, ColliderBelowABodyReportsToItsOwnNodeAndToTheBodyNode) {
  Floor();
  SceneNode& crate = Node("crate");
  crate.SetPosition({0, 1, 0});
  RigidBody& body = crate.AddComponent<RigidBody>();
  PhysicsRecorder& onBody = crate.AddComponent<PhysicsRecorder>();
  // The crate's node has no collider of its own. The foot's centre hangs 0.2 below it and the
  // foot's half height is 0.1, which gives the resting height of 0.3.
  BoxCollider& foot = Box("foot", {0, 0.8f, 0}, {0.5f, 0.2f, 0.5f}, &crate);
  PhysicsRecorder& onFoot = Record(foot);
  Steps(60);
  EXPECT_EQ(foot.AttachedRigidbody(), &body);
  EXPECT_THAT(onFoot.Runs(), ElementsAre("CollisionEnter:Floor", "CollisionStay:Floor"));
  EXPECT_THAT(onBody.Runs(), ElementsAre("CollisionEnter:Floor", "CollisionStay:Floor"));
  // The body's node hears the contact, but thisCollider still names the child that touched.
  EXPECT_EQ(&onBody.lastCollision.thisCollider->Node(), &foot.Node());
  EXPECT_NEAR(crate.Position().y, 0.1f + 0.2f, 0.02f) << "the foot carries the crate";
}

// Which pairs of colliders report to each other: triggers need a body on one side, solid
// contacts a dynamic body on one side.
struct PairCase {
  const char* name;
  bool aTrigger;
  int aBody;  // 0 none, 1 kinematic, 2 dynamic
  bool bTrigger;
  int bBody;
  const char* expected;  // first event on a, or "" for none
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class PairKindsTest : public EventsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKindsTest, ReportOnlyWhenOneSideMoves) {
  const PairCase& pc = GetParam();
  BoxCollider& a = Box("a", {0, 0, 0});
  // Half a unit from a, so the two unit boxes overlap from the start and no motion is needed to
  // make them meet.
  BoxCollider& b = Box("b", {0.5f, 0, 0});
  a.SetTrigger(pc.aTrigger);
  b.SetTrigger(pc.bTrigger);
  for (auto [c, kind] : {std::pair<Collider*, int>{&a, pc.aBody}, {&b, pc.bBody}}) {
    if (!kind) continue;
    RigidBody& body = Body(*c);
    body.SetUseGravity(false);
    body.SetKinematic(kind == 1);
  }
  PhysicsRecorder& rec = Record(a);
  Steps(2);
  if (*pc.expected) {
    ASSERT_FALSE(rec.events.empty());
  }
  // Only the first event is compared; what follows it, such as a stay in the second step, does not
  // matter here.
  EXPECT_EQ(rec.events.empty() ? std::string() : rec.events.front(), pc.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PairKindsTest,
                         ::testing::Values(PairCase{"StaticTriggerStaticSolid", true, 0, false, 0, ""},
                                           PairCase{"StaticTriggerKinematic", true, 0, false, 1, "TriggerEnter:b"},
                                           PairCase{"StaticTriggerDynamic", true, 0, false, 2, "TriggerEnter:b"},
                                           PairCase{"KinematicTriggerStaticSolid", true, 1, false, 0, "TriggerEnter:b"},
                                           PairCase{"TwoStaticTriggers", true, 0, true, 0, ""},
                                           PairCase{"KinematicTriggerStaticTrigger", true, 1, true, 0,
                                                    "TriggerEnter:b"},
                                           PairCase{"StaticSolidKinematic", false, 0, false, 1, ""},
                                           PairCase{"KinematicKinematic", false, 1, false, 1, ""},
                                           PairCase{"StaticSolidDynamic", false, 0, false, 2, "CollisionEnter:b"},
                                           PairCase{"KinematicDynamic", false, 1, false, 2, "CollisionEnter:b"}),
                         ReadableParamName{});

TEST_F(EventsTest, LayersThatDoNotCollideNeitherTouchNorTrigger) {
  std::array<std::string, Layers::kCount> names{};
  names[0] = "Default";
  names[3] = "Ghost";
  std::array<std::uint32_t, Layers::kCount> masks;
  masks.fill(Layers::kAll);
  // Ghost's mask alone loses the bit, while Default's still includes layer 3, so one refusing side
  // has to be enough to keep the pair apart.
  masks[3] = Layers::kAll & ~1u;  // Ghost passes through Default
  Layers::Configure(names, masks);

  PhysicsRecorder& floor = Record(Floor());
  PhysicsRecorder& zone = Record(Zone("zone", {0, 2, 0}));
  RigidBody& ghost = Body(Sphere("ghost", {0, 3, 0}, 0.25f));
  ghost.Node().SetLayer(3);
  Steps(60);
  EXPECT_LT(ghost.Position().y, -1.0f) << "fell through the floor";
  EXPECT_THAT(floor.events, IsEmpty());
  EXPECT_THAT(zone.events, IsEmpty());

  // Back on Default mid-fall: the layer change is seen at the next step.
  RigidBody& other = Body(Sphere("other", {3, 3, 0}, 0.25f));
  other.Node().SetLayer(3);
  Steps(5);
  // The ball must be back on Default before it reaches the floor, or it would fall through like
  // the first one.
  other.Node().SetLayer(0);
  Steps(60);
  EXPECT_NEAR(other.Position().y, 0.25f, 0.02f);
  EXPECT_EQ(floor.events.front(), "CollisionEnter:other");
}

// What a collider that leaves the world while touching sends: nothing, to either side. When
// it comes back while still overlapping, both sides get a new enter.
struct LeaveCase {
  const char* name;
  std::function<void(Collider&)> leave;
  std::function<void(Collider&)> comeBack;  // null when gone for good
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeaveWorldTest : public EventsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveWorldTest, SendsNoExitToEitherSide) {
  PhysicsRecorder& zone = Record(Zone("zone", {0, 0, 0}));
  RigidBody& ball = Ball("ball", {0, 0, 0});
  std::vector<std::string> heardByBall;  // outlives the ball's recorder
  Record(ball).react = [&](const std::string& kind, Collider& other) {
    heardByBall.push_back(kind + ":" + other.Node().Name());
  };
  // Covers x from -0.2 to 0.8 and so holds the ball too. Both zones are static triggers and do not
  // report each other, so their lists contain events of the ball alone.
  PhysicsRecorder& watcher = Record(Zone("watcher", {0.3f, 0, 0}));
  Steps(3);
  ASSERT_EQ(zone.Count("TriggerEnter:ball"), 1);
  zone.events.clear();
  heardByBall.clear();
  watcher.events.clear();

  Collider& ballCollider = *ball.Node().GetComponent<Collider>();
  GetParam().leave(ballCollider);
  Steps(3);
  EXPECT_THAT(zone.events, IsEmpty());
  EXPECT_THAT(watcher.events, IsEmpty());
  EXPECT_THAT(heardByBall, IsEmpty());
  // An empty function marks the ways that destroy the collider, and the reference must not be used
  // after them.
  if (!GetParam().comeBack) return;

  GetParam().comeBack(ballCollider);
  Steps(2);
  EXPECT_THAT(zone.Runs(), ElementsAre("TriggerEnter:ball", "TriggerStay:ball"));
  // Counted one by one because the ball hears both zones mixed, and the order between them is left
  // open.
  EXPECT_EQ(std::count(heardByBall.begin(), heardByBall.end(), "TriggerEnter:zone"), 1);
  EXPECT_EQ(std::count(heardByBall.begin(), heardByBall.end(), "TriggerEnter:watcher"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWorldTest,
                         ::testing::Values(LeaveCase{"DisableCollider", [](Collider& c) { c.SetEnabled(false); },
                                                     [](Collider& c) { c.SetEnabled(true); }},
                                           LeaveCase{"DeactivateNode", [](Collider& c) { c.Node().SetActive(false); },
                                                     [](Collider& c) { c.Node().SetActive(true); }},
                                           LeaveCase{"DestroyCollider", [](Collider& c) { Destroy(&c); }, nullptr},
                                           LeaveCase{"DestroyNode", [](Collider& c) { Destroy(c.NodePtr()); },
                                                     nullptr}),
                         ReadableParamName{});

TEST_F(EventsTest, DisablingTheBodyLeavesItsColliderStaticWithoutEvents) {
  PhysicsRecorder& zone = Record(Zone("zone", {0, 0, 0}));
  RigidBody& ball = Ball("ball", {0, 0, 0});
  Steps(2);
  zone.events.clear();
  // Unlike a collider that leaves the world, this one stays in it, so both colliders are still
  // counted and the zone hears an exit.
  ball.SetEnabled(false);
  Steps(2);
  EXPECT_EQ(World().BodyCount(), 0);
  EXPECT_EQ(World().ColliderCount(), 2);
  // A static collider in a static trigger: the pair has no moving side, so it simply ends.
  EXPECT_THAT(zone.events, ElementsAre("TriggerExit:ball"));
}

TEST_F(EventsTest, CallbacksThatDeactivateOrDestroyDoNotDisturbTheRestOfTheDispatch) {
  // Four units wide, so it holds all three balls and their enters fall into the same step.
  PhysicsRecorder& zone = Record(Zone("zone", {0, 0, 0}, {4, 1, 1}));
  RigidBody& a = Ball("a", {-1, 0, 0});
  RigidBody& b = Ball("b", {0, 0, 0});
  RigidBody& c = Ball("c", {1, 0, 0});
  PhysicsRecorder& recB = Record(b);
  std::vector<std::string> heardByC;  // c's recorder is gone after the frame
  Record(c).react = [&](const std::string& kind, Collider&) { heardByC.push_back(kind); };
  // At a's enter, the zone switches b off and destroys c, then adds a component to itself.
  zone.react = [&](const std::string& kind, Collider& other) {
    // Reacts to a's enter alone. The expectations below rely on that enter being delivered before
    // those of b and c, which must then not arrive.
    if (kind != "TriggerEnter" || other.Node().Name() != "a") return;
    b.Node().SetActive(false);
    Destroy(&c.Node());
    // Changes the component list of the very node whose listeners are being called.
    zone.Node().AddComponent<PhysicsRecorder>();
  };
  Steps(1);
  EXPECT_THAT(zone.events, ElementsAre("TriggerEnter:a"));
  EXPECT_THAT(recB.events, IsEmpty());
  EXPECT_THAT(heardByC, IsEmpty());
  Steps(2);
  EXPECT_THAT(zone.Runs(), ElementsAre("TriggerEnter:a", "TriggerStay:a"));
  // With b inactive and c destroyed, only a's body is left.
  EXPECT_EQ(World().BodyCount(), 1);
  (void)a;
}

TEST_F(EventsTest, AListenerAddedWhileTouchingHearsTheContactBegin) {
  Floor();
  RigidBody& crate = Body(Box("crate", {0, 0.5f, 0}));
  Steps(20);
  // The contact has lasted for some steps by now, so its beginning is past. The new recorder must
  // still get an enter before its first stay.
  PhysicsRecorder& late = Record(crate);
  Steps(2);
  EXPECT_THAT(late.Runs(), ElementsAre("CollisionEnter:Floor", "CollisionStay:Floor"));
}

TEST_F(EventsTest, OnlyActiveEnabledComponentsHearEvents) {
  BoxCollider& zone = Zone("zone", {0, 0, 0});
  PhysicsRecorder& on = Record(zone);
  PhysicsRecorder& off = Record(zone);
  // Both recorders share a node, so the enabled flag is the sole difference between them.
  off.SetEnabled(false);
  Ball("ball", {0, 0, 0});
  Steps(2);
  EXPECT_FALSE(on.events.empty());
  EXPECT_THAT(off.events, IsEmpty());
}

TEST_F(EventsTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  BoxCollider& zone = Zone("zone", {0, 0, 0});
  PhysicsRecorder& first = Record(zone);
  PhysicsRecorder& second = Record(zone);
  // The exception leaves the callback, yet it must neither end the step nor keep the second
  // recorder on the same node from being called.
  first.react = [](const std::string&, Collider&) { throw std::runtime_error("boom"); };
  Ball("ball", {0, 0, 0});
  Steps(1);
  EXPECT_THAT(second.events, ElementsAre("TriggerEnter:ball"));
  // The entry has to carry the exception's text, the callback, the component type and the node.
  EXPECT_TRUE(log.Contains("boom (in OnTriggerEnter of PhysicsRecorder on 'zone')"));
}

}  // namespace
}  // namespace rg::test
