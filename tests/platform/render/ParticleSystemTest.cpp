/*
 * Checks particle motion, emission, play and stop through a node hierarchy, and the draws that
 * live particles turn into. Make builds a system with a burst of eight and a lifetime of one
 * second; a test then changes its fields, advances time and reads Particles(). Bursts wait for
 * Play(), while a system with an emission rate sprays without it.
 */
#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/RenderListBuilder.h"

namespace rg::test {
namespace {

class ParticleSystemTest : public SceneFixture {
 protected:
  ParticleSystem& Make(const char* name, SceneNode* parent = nullptr) {
    SceneNode& n = Node(name, parent);
    n.SetPosition({0, 2, 0});
    ParticleSystem& p = n.AddComponent<ParticleSystem>();
    p.burstCount = 8;
    p.lifetime = 1.0f;
    return p;
  }
};

TEST_F(ParticleSystemTest, BurstFliesOutFallsAndDiesAfterItsLifetime) {
  ParticleSystem& p = Make("burst");
  p.speed = 2.0f;
  p.gravity = 0.5f;
  Step();
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  // The burst exists as soon as Play() returns, before any step.
  ASSERT_EQ(p.Particles().size(), 8u);
  StepSeconds(0.5f);
  // The minus turns downward gravity into a positive fall. If world gravity is 9.81, g is 4.905
  // and the fall after half a second is 0.5 * 4.905 * 0.25 = 0.61.
  const float t = 0.5f, g = -Physics::Gravity().y * p.gravity;
  for (const auto& q : p.Particles()) {
    // Each particle left the origin at `speed` and then fell by the same amount.
    Vec3 fallen = q.position - Vec3{0, 2, 0} + Vec3{0, 0.5f * g * t * t, 0};
    // With the fall added back, each particle is 2 * 0.5 = 1 from its start, whatever its
    // direction. The tolerance absorbs the error of moving in steps.
    EXPECT_NEAR(fallen.Magnitude(), p.speed * t, 0.05f);
  }
  EXPECT_TRUE(p.IsPlaying());
  // This brings the age to 1.05, just past the lifetime of 1.
  StepSeconds(0.55f);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_TRUE(p.Particles().empty());
}

// A spray: particles keep coming at the rate, all within the cone round the node's forward.
TEST_F(ParticleSystemTest, AnEmissionRateSpraysParticlesWithinTheConeForAsLongAsItIsActive) {
  ParticleSystem& p = Make("spray");
  p.burstCount = 0;
  p.emissionRate = 60.0f;
  p.coneAngle = 10.0f;
  // No particle dies within the two seconds simulated, so the count shows emission alone: 60 a
  // second for one second, give or take one at a frame's edge.
  p.lifetime = 10.0f;
  p.Node().SetRotation(Quat::Euler(0, 90, 0));  // forward is +x
  StepSeconds(1.0f);
  EXPECT_NEAR(static_cast<float>(p.Particles().size()), 60.0f, 1.0f);
  for (const auto& q : p.Particles()) EXPECT_LE(Vec3::Angle(q.velocity, {1, 0, 0}), 10.01f);
  p.Node().SetActive(false);
  StepSeconds(1.0f);
  EXPECT_NEAR(static_cast<float>(p.Particles().size()), 60.0f, 1.0f) << "nothing emitted while off";
}

TEST_F(ParticleSystemTest, PlayStartsTheChildrenAndStopEndsThemAll) {
  ParticleSystem& parent = Make("parent");
  ParticleSystem& child = Make("child", &parent.Node());
  ParticleSystem& other = Make("other");
  parent.Play();
  EXPECT_TRUE(parent.IsPlaying());
  EXPECT_TRUE(child.IsPlaying());
  EXPECT_FALSE(other.IsPlaying());
  child.Play();  // a child alone does not start its parent again
  EXPECT_EQ(parent.Particles().size(), 8u);
  parent.Stop();
  EXPECT_FALSE(parent.IsPlaying());
  EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleSystemTest, EachLiveParticleBecomesADraw) {
  Node("camera").AddComponent<Camera>().isMain = true;
  ParticleSystem& p = Make("burst");
  p.color = {0, 1, 0, 1};
  p.size = 0.3f;
  p.Play();
  Step();
  RenderListBuilder builder;
  RenderList list;
  builder.Build(scene(), 100, 100, list);
  ASSERT_EQ(list.particles.size(), p.Particles().size());
  EXPECT_EQ(list.particles[3].position, p.Particles()[3].position);
  EXPECT_EQ(list.particles[3].size, 0.3f);
  EXPECT_EQ(list.particles[3].color.g, 1.0f);
  p.Node().SetActive(false);
  // The list still holds the draws of the first build, so this also shows that Build starts it
  // afresh.
  builder.Build(scene(), 100, 100, list);
  EXPECT_TRUE(list.particles.empty());
}

}  // namespace
}  // namespace rg::test
