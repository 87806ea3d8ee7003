/*
 * Checks that a completed stage sets off one particle burst, and where it appears. Load() builds a
 * small scene from JSON and finds its StageBurst, then Report() announces a finished stage on
 * behalf of a named node. Only the node with a ChangerStateLevel is expected to cause a burst;
 * Bystander has none and must change nothing. The tests compare the live particles with the sum of
 * burstCount over the effect's particle systems, so they hold for whatever counts the template
 * sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneNode.h"
#include "ui/StageBurst.h"

namespace rg::test {
namespace {

// A release point, a gripper (which takes the first release point as its current one), a
// reporter with a changer and one without, and the burst.
std::string Level(bool withGripper) {
  // The optional gripper piece carries its own trailing comma, so the node list is valid JSON with
  // or without it.
  return std::string(R"({"nodes": [
    {"name": "Place", "position": [1, 0.5, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "PointRelease"}]},)") +
         (withGripper ? R"({"name": "Grip", "components": [{"type": "GripPoint"}]},)" : "") +
         R"({"name": "Reporter", "position": [-1, 0.2, 0], "components": [{"type": "ChangerStateLevel"}]},
    {"name": "Bystander"},
    {"name": "Hud", "components": [{"type": "StageBurst", "burst": "templates/stage_burst.json"}]}
  ]})";
}

class StageBurstTest : public EngineFixture {
 protected:
  void Load(bool withGripper) {
    ASSERT_EQ(LoadSceneJson(Level(withGripper)), std::vector<std::string>{});
    Step();
    burst = scene().FindFirstObjectOfType<StageBurst>();
    ASSERT_NE(burst, nullptr);
  }
  void Report(const char* node) { ChangeStateLevelUtils::StageComplete(*scene().Find(node)); }
  // Live particles of the burst, and how many one burst makes.
  int Live() const {
    // Burst() is null until the first burst, so Live() and PerBurst() may be called only after a
    // test has seen it non-null.
    int n = 0;
    for (const ParticleSystem* p : burst->Burst()->GetComponentsInChildren<ParticleSystem>())
      n += static_cast<int>(p->Particles().size());
    return n;
  }
  int PerBurst() const {
    int n = 0;
    for (const ParticleSystem* p : burst->Burst()->GetComponentsInChildren<ParticleSystem>()) n += p->burstCount;
    return n;
  }

  StageBurst* burst = nullptr;
};

TEST_F(StageBurstTest, EachStageDoneBurstsOnceOverTheReleasePoint) {
  Load(true);
  Report("Bystander");
  Step();
  EXPECT_EQ(burst->Burst(), nullptr) << "a report that moves no stage on burst";

  Report("Reporter");
  ASSERT_NE(burst->Burst(), nullptr);
  const int one = PerBurst();
  ASSERT_GT(one, 0);
  EXPECT_EQ(Live(), one);
  const Vec3 at = burst->Burst()->Position();
  // The Place node is at (1, 0.5, 0), so the burst belongs kHeight above that and not at the
  // reporter's x of -1.
  EXPECT_NEAR(Vec3::Distance(at, Vec3{1, 0.5f + StageBurst::kHeight, 0}), 0.0f, 1e-4f);

  Step(3);
  EXPECT_EQ(Live(), one) << "a burst goes on emitting";
  Report("Bystander");
  Step();
  EXPECT_EQ(Live(), one);
  Report("Reporter");
  // The first burst's particles must still be alive at this point, hence the few steps in between;
  // the two bursts add up to twice the count.
  EXPECT_EQ(Live(), 2 * one) << "the second stage done did not burst once";
  StepSeconds(2.0f);
  EXPECT_EQ(Live(), 0) << "the particles outlive their lifetime";
}

TEST_F(StageBurstTest, WithoutAGripperTheBurstIsAtTheReporter) {
  Load(false);
  Report("Reporter");
  ASSERT_NE(burst->Burst(), nullptr);
  // No kHeight is added in this case: the burst sits exactly at the reporter's own position.
  EXPECT_NEAR(Vec3::Distance(burst->Burst()->Position(), Vec3{-1, 0.2f, 0}), 0.0f, 1e-4f);
  EXPECT_EQ(Live(), PerBurst());
}

}  // namespace
}  // namespace rg::test
