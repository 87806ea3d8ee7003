/*
 * Feeds ShadowCasters a list of poses per frame and checks which casters count as settled and when
 * the kept shadow map has to be redrawn. State builds up over Update calls, so the number and
 * order of frames matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gl/ShadowCasters.h"

namespace rg {
namespace {

CasterPose At(float x, std::uint64_t mesh = 1) {
  CasterPose c;
  c.mesh = mesh;
  c.range = {0, 36};
  c.model = Mat4::Translate({x, 0, 0});
  return c;
}

TEST(ShadowCastersTest, StillCastersSettleAfterAWhileAndLeaveTheKeptMapOnceTheyMove) {
  ShadowCasters casters;
  float arm = 0;
  auto frame = [&](float table) {
    // The second caster moves in every frame, so it must never settle.
    arm += 0.1f;
    casters.Update({At(table), At(arm, 2)}, 7);
  };
  frame(0);
  EXPECT_TRUE(casters.KeptMapStale());
  // With the call above this makes kSettleFrames updates, one short of settling, because the first
  // only sets the pose to compare with.
  for (int i = 1; i < ShadowCasters::kSettleFrames; ++i) frame(0);
  EXPECT_FALSE(casters.AnySettled()) << "a pause shorter than the settling time keeps a caster moving";
  frame(0);
  EXPECT_TRUE(casters.Settled(0));
  EXPECT_FALSE(casters.Settled(1));
  EXPECT_TRUE(casters.KeptMapStale()) << "the kept map takes the newly settled caster";
  frame(0);
  EXPECT_FALSE(casters.KeptMapStale());
  EXPECT_TRUE(casters.AnyMoving());
  frame(1);  // the settled caster moves
  EXPECT_FALSE(casters.Settled(0));
  EXPECT_TRUE(casters.KeptMapStale());
  casters.Update({At(1), At(arm, 2)}, 8);  // another light box
  EXPECT_TRUE(casters.KeptMapStale());
}

TEST(ShadowCastersTest, AnotherListOfCastersSettlesNothingAnew) {
  ShadowCasters casters;
  for (int i = 0; i <= ShadowCasters::kSettleFrames; ++i) casters.Update({At(0), At(1)}, 7);
  ASSERT_TRUE(casters.Settled(0) && casters.Settled(1));
  // One list drops a caster, the other swaps a mesh.
  for (const std::vector<CasterPose>& list : {std::vector{At(0)}, std::vector{At(0), At(1, 3)}}) {
    // Settles the original pair again, so both lists start from the same state.
    for (int i = 0; i <= ShadowCasters::kSettleFrames; ++i) casters.Update({At(0), At(1)}, 7);
    casters.Update(list, 7);
    EXPECT_TRUE(casters.KeptMapStale());
    EXPECT_FALSE(casters.AnySettled());
    EXPECT_TRUE(casters.AnyMoving());
  }
}

}  // namespace
}  // namespace rg
