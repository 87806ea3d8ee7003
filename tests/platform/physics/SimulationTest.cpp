/*
 * Runs whole scenes through many physics steps and checks where things end up: bodies at rest,
 * level files, slopes, a body driven against a panel, a thin plate and repeatability. The tests
 * build colliders and bodies with the fixture, step, then compare poses with distances worked out
 * for 0.02 s a step. Driver and Stirrer are components that act on a body from the engine's own
 * callbacks, so their body pointer has to be set before the first step. RunScene boils the final
 * poses down to one hash, which lets two runs be compared bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/ParamNames.h"
#include "platform/physics/PhysicsFixture.h"

namespace rg::test {
namespace {

class SimulationTest : public PhysicsFixture {};

TEST_F(SimulationTest, FallingBoxComesToRestOnTheFloorAndItsNodeFollows) {
  Floor();
  BoxCollider& box = Box("Box", {0, 3, 0});
  RigidBody& body = Body(box);
  // Falling 2.5 units takes about 0.7 s, so these three seconds leave plenty of time to settle.
  Steps(150);
  EXPECT_NEAR(box.Node().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body.Position().y, box.Node().Position().y, 1e-5f);
  EXPECT_LT(body.Velocity().Magnitude(), 0.05f);
}

// The parent falls from 2 to 0.5. If the child's node simply inherited that motion, it would be
// dragged 1.5 further down than its own body and the two poses would differ.
TEST_F(SimulationTest, ABodyBelowAnotherKeepsItsOwnSimulatedPose) {
  Floor();
  RigidBody& parent = Body(Box("parent", {0, 2, 0}));
  RigidBody& child = Body(Box("child", {3, 5, 0}, {1, 1, 1}, &parent.Node()));
  Steps(200);
  EXPECT_NEAR(parent.Node().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(child.Node().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(child.Node().Position().x, 3.0f, 0.02f);
  EXPECT_TRUE(child.Node().Position() == child.Position());
}

TEST_F(SimulationTest, ALevelFileBuildsBodiesAndCollidersThatSimulate) {
  ASSERT_TRUE(LoadSceneJson(R"({"nodes": [
      {"name": "floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20], "friction": 0.8}]},
      {"name": "ball", "position": [0, 3, 0], "components": [
        {"type": "SphereCollider", "radius": 0.25, "bounciness": 0},
        {"type": "RigidBody", "mass": 2, "constraints": ["FreezeRotation"]}]}]})")
                  .empty());
  // The floor's centre at -0.5 and height of 1 put its top at 0, so the ball comes to rest with
  // its centre at its radius, 0.25.
  Steps(100);
  SceneNode* ball = scene().Find("ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_NEAR(ball->Position().y, 0.25f, 0.02f);
  EXPECT_EQ(ball->GetComponent<RigidBody>()->Mass(), 2.0f);
}

// Loading reports bad values by path, while the setters on a live body repair them. Both mistakes
// must come back from one load, in document order, so the first does not hide the second.
TEST_F(SimulationTest, InvalidPhysicsValuesInALevelFileAreLoadErrorsAtTheirPath) {
  const auto errors = LoadSceneJson(R"({"nodes": [{"name": "crate", "components": [
      {"type": "BoxCollider", "size": [1, 0, 1]},
      {"type": "RigidBody", "mass": -3}]}]})");
  EXPECT_EQ(errors,
            (std::vector<std::string>{"<json>: /nodes/0/components/0/size: every edge length must be a finite "
                                      "number above 0",
                                      "<json>: /nodes/0/components/1/mass: must be from 0.0001 to 10000, got -3: "
                                      "set a number in that range"}));
}

struct SlopeCase {
  const char* name;
  float degrees;
  float friction;
  float slideMin, slideMax;  // distance down the slope after 2 s
  friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }
};

class SlopeTest : public SimulationTest, public ::testing::WithParamInterface<SlopeCase> {};

// A box holds while tan(angle) is below the friction: tan 20 = 0.36 stays put at 0.6 but slides at
// 0.1, and tan 40 = 0.84 slides at 0.6.
TEST_P(SlopeTest, BoxSlidesOnlyWhenTheSlopeBeatsFriction) {
  const SlopeCase& sc = GetParam();
  const Quat tilt = Quat::Euler(0, 0, sc.degrees);
  // A box starting at the middle has 6 units to the lower edge, just more than the longest slide
  // allowed, 5.9. Longer runs need a longer slope.
  BoxCollider& slope = Box("slope", {0, 0, 0}, {12, 0.2f, 4});
  slope.Node().SetRotation(tilt);
  slope.SetMaterial({sc.friction, 0});
  const Vec3 normal = tilt * Vec3::Up();
  // Touching would be 0.1 + 0.25 = 0.35 along the normal, so the box starts with a gap of 0.01
  // instead of overlapping the slope.
  BoxCollider& box = Box("box", normal * 0.36f, {0.5f, 0.5f, 0.5f});
  box.Node().SetRotation(tilt);
  // The expected distances use this value itself as the friction of the pair. A product, 0.36 for
  // two times 0.6, would let the steep box slide about 7.9.
  box.SetMaterial({sc.friction, 0});
  RigidBody& body = Body(box);
  Steps(5);  // settle onto the surface
  const Vec3 start = body.Position();
  Steps(100);
  const Vec3 downhill = tilt * Vec3::Left();  // z tilts the slope's right end up
  // Takes the part of the motion that runs down the slope; a move uphill would come out negative.
  const float slid = Vec3::Dot(body.Position() - start, downhill);
  EXPECT_GE(slid, sc.slideMin);
  EXPECT_LE(slid, sc.slideMax);
  EXPECT_NEAR(Vec3::Dot(body.Position(), normal), 0.35f, 0.02f) << "stays on the surface";
}

// Sliding distance over 2 s after 0.1 s of settling, with a = g (sin t - mu cos t):
// a (0.1 * 2 + 2^2 / 2): 3.96 for 40 degrees and mu 0.6, 5.35 for 20 degrees and mu 0.1.
INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{"Steep", 40, 0.6f, 3.5f, 4.4f},
                                           SlopeCase{"Gentle", 20, 0.6f, -0.01f, 0.01f},
                                           SlopeCase{"GentleSlippery", 20, 0.1f, 4.8f, 5.9f}),
                         ReadableParamName{});

// Drives a body the way the arm's target is driven: each frame a unit velocity toward the
// panel, then a sideways push.
class Driver : public Component {
 public:
  // Not owned and not checked for null, so it must be set before the first frame.
  RigidBody* body = nullptr;
  Vec3 pull{0, -1, 0};
  Vec3 push;
  void Update() override {
    body->SetUseGravity(false);
    // Overwriting the velocity each frame wipes out the sideways speed of the last push, so the
    // push adds the same speed every time instead of building up.
    body->SetVelocity(pull);
    body->AddForce(push);
  }
};

TEST_F(SimulationTest, BodyDrivenAgainstAPanelRestsOnItAndSlidesAlongItWhenPushed) {
  BoxCollider& panel = Box("panel", {0, -0.05f, 0}, {6, 0.1f, 6});  // top face at y = 0
  SphereCollider& tip = Sphere("target", {0, 0.5f, 0}, 0.05f);
  // Without friction on either side the sideways distance is simply speed times time.
  tip.SetMaterial({0, 0});
  panel.SetMaterial({0, 0});
  RigidBody& body = Body(tip);
  Driver& driver = tip.Node().AddComponent<Driver>();
  driver.body = &body;

  Steps(50);
  EXPECT_NEAR(body.Position().y, 0.05f, 0.01f) << "rests on the panel";
  EXPECT_NEAR(body.Position().x, 0.0f, 1e-4f);
  // Being set in motion again each frame has to keep the body awake, although it hardly moves.
  EXPECT_FALSE(body.IsSleeping());
  Steps(100);
  EXPECT_NEAR(body.Position().y, 0.05f, 0.01f) << "and stays there";

  driver.push = {50, 0, 0};  // +1 unit per second of sideways speed each step
  // Higher than the body gets, so the first step replaces it.
  float lowest = 1;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    lowest = std::min(lowest, body.Position().y);
  }
  EXPECT_NEAR(body.Position().x, 1.0f, 0.05f) << "slid along";
  EXPECT_NEAR(body.Position().y, 0.05f, 0.01f);
  EXPECT_GT(lowest, 0.04f) << "never sank into the panel";

  // A tilted panel: the pull along its normal keeps the body on it while it slides.
  panel.Node().SetRotation(Quat::Euler(30, 0, 0));
  // The panel turns about its centre at y = -0.05, so its top face ends up 0.05 * (1 - cos 30) =
  // 0.007 along the normal from the origin. The tolerance of 0.01 below covers that shift.
  const Vec3 normal = panel.Node().Up();
  body.SetPosition(normal * 0.3f);
  driver.pull = -normal;
  driver.push = panel.Node().Right() * 50.0f;
  // Sixty steps at 1 unit a second give the 1.2 expected below; turning about x leaves the panel's
  // right direction unchanged.
  Steps(60);
  EXPECT_NEAR(Vec3::Dot(body.Position(), normal), 0.05f, 0.01f);
  EXPECT_NEAR(Vec3::Dot(body.Position(), panel.Node().Right()), 1.2f, 0.05f);
}

// Bodies, triggers, forces and queries together: a run is a pure function of the scene.
class Stirrer : public Component {
 public:
  RigidBody* body = nullptr;
  int frame = 0;
  // Shifts the kicks in time so that the bodies do not all jump together: with seed 0 the first
  // impulse comes at frame 37, with seed 5 at frame 32.
  int seed = 0;
  void FixedUpdate() override {
    ++frame;
    if ((frame + seed) % 37 == 0) body->AddForce({0, 40, 0}, ForceMode::Impulse);
    if ((frame + seed) % 11 == 0) body->AddTorque({0.5f, 0, 0.2f}, ForceMode::Impulse);
    body->AddExplosionForce(20, {0, 0, 0}, 6, 1);
  }
  void Update() override {
    RaycastHit hit;
    // The hit is not used. The ray is there so that queries run between the steps, where they must
    // not change the outcome.
    Physics::Raycast(Node().Position() + Vec3{0, 2, 0}, Vec3::Down(), hit);
  }
};

std::uint64_t RunScene(PhysicsFixture& fixture, std::function<void(int)> steps, std::function<void()> build) {
  build();
  steps(1000);
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Each byte is mixed into the running value in turn, so the order of the bodies matters as
    // well as their poses. Vec3 and Quat must have no padding, as those bytes would be hashed too.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (RigidBody* b : Engine::Current()->ActiveScene().FindObjectsOfType<RigidBody>()) {
    const Vec3 p = b->Node().Position();
    const Quat q = b->Node().Rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
  }
  (void)fixture;
  return h;
}

// A shred falling at 1.5 units a second moves 0.03 a step, more than a 0.01 plate and its own
// 0.004 together: stepped discretely it passes through the plate onto the floor below, swept
// continuously it stops on the plate (Bullet's own allowance would let a step of less than
// 0.04 through too).
TEST_F(SimulationTest, AContinuousBodyStopsOnAThinPlateThatADiscreteOnePassesThrough) {
  for (const bool continuous : {false, true}) {
    SCOPED_TRACE(continuous ? "continuous" : "discrete");
    // Each pass gets an empty scene, so the first shred and plate cannot get in the way of the
    // second.
    engine().SetScene(std::make_unique<Scene>("Test", 0));
    Floor(0.0f);
    Box("Plate", {0, 0.5f, 0}, {0.4f, 0.01f, 0.4f});
    BoxCollider& shred = Box("Shred", {0, 0.56f, 0}, {0.01f, 0.004f, 0.01f});
    RigidBody& body = Body(shred, 0.002f);
    body.SetContinuousCollision(continuous);
    // With gravity the discrete centre goes from 0.56 to about 0.526 and then 0.488, so no step
    // ends between 0.493 and 0.507, where shred and plate would overlap.
    body.SetVelocity({0, -1.5f, 0});
    Steps(60);
    const float y = shred.Node().Position().y;
    if (continuous)
      EXPECT_NEAR(y, 0.507f, 0.003f) << "on the plate's top";
    else
      EXPECT_LT(y, 0.1f) << "through the plate, on the floor";
  }
}

TEST_F(SimulationTest, SameSceneAndInputsGiveTheSamePosesBitForBit) {
  auto build = [this] {
    Floor();
    Box("zone", {0, 1, 0}, {3, 2, 3}).SetTrigger(true);
    int i = 0;
    for (int x = -2; x <= 2; ++x)
      for (int z = -2; z <= 2; ++z)
        for (int y = 0; y < 2; ++y, ++i) {
          // A box of edge 0.4 has a diagonal of 0.69, so neighbours 0.7 apart do not overlap at
          // the start however they are turned.
          const Vec3 at{x * 0.7f, 1.0f + y * 0.8f, z * 0.7f};
          // The two helpers return different types, so both arms are cast to their common base for
          // the conditional to compile.
          Collider& c = (i % 3 == 0) ? static_cast<Collider&>(Sphere("s", at, 0.25f))
                                     : static_cast<Collider&>(Box("b", at, {0.4f, 0.4f, 0.4f}));
          c.Node().SetRotation(Quat::Euler(i * 7.0f, i * 13.0f, 0));
          Stirrer& s = c.Node().AddComponent<Stirrer>();
          s.body = &Body(c, 1.0f + (i % 4) * 0.5f);
          s.seed = i;
        }
  };
  auto steps = [this](int n) { Steps(n); };
  const std::uint64_t first = RunScene(*this, steps, build);
  engine().SetScene(std::make_unique<Scene>("Again", 0));
  const std::uint64_t second = RunScene(*this, steps, build);
  EXPECT_EQ(first, second);

  engine().SetScene(std::make_unique<Scene>("Nudged", 0));
  const std::uint64_t nudged = RunScene(*this, steps, [&] {
    build();
    // Changes gravity by a mere 0.01, which shows that equal hashes above do not come from a hash
    // that misses small differences.
    Physics::SetGravity({0, -9.80f, 0});
  });
  EXPECT_NE(first, nudged) << "the hash sees a small change";
}

}  // namespace
}  // namespace rg::test
