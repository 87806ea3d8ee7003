#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/EngineFixture.h"
#include "hand/Staging.h"
#include "movable/ChainFollower.h"

namespace rg::test {
namespace {

using State = ChainFollower::State;

TEST(ChainFollowerOffsetTest, SagAndBowByStateAndDistanceFraction) {
  const Vec3 up{1, 0, 0};
  struct Case {
    State state;
    float p;
    float along;  // offset along `up`
  };
  const Case cases[] = {
      {State::Rest, 1.0f, 0},  {State::Rest, 0.5f, 0.5f},  {State::Rest, 1.3f, 0},   {State::Back, 0.8f, 0.2f},
      {State::Back, 1.1f, 0},  {State::Move, 0.94f, 0},    {State::Move, 0.931f, 0}, {State::Move, 1.05f, -0.1f},
      {State::Move, 0.95f, 0}, {State::Move, 0.9f, 0.03f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << static_cast<int>(c.state) << " p " << c.p);
    const Vec3 offset = ChainFollower::SideOffset(c.state, c.p, up);
    EXPECT_NEAR(offset.x, c.along, 1e-5f);
    EXPECT_EQ(offset.y, 0.0f);
  }
  EXPECT_EQ(ChainFollower::GetPercentLimitByState(State::Move), 0.95f);
  EXPECT_EQ(ChainFollower::GetPercentLimitByState(State::Rest), 1.0f);
}

// An anchor at (0, 3, 0), three bones one unit apart straight down, the follower on the
// last; its target hangs two units below the anchor, at the chain's full length.
class ChainFollowerTest : public EngineFixture {
 protected:
  ChainFollowerTest() {
    auto anchor = Detached("Anchor");
    anchor->SetLocalPosition({0, 3, 0});
    SceneNode* b0 = &anchor->CreateChild("B0");
    SceneNode* b1 = &b0->CreateChild("B1");
    b1->SetLocalPosition({0, -1, 0});
    SceneNode* b2 = &b1->CreateChild("B2");
    b2->SetLocalPosition({0, -1, 0});
    target.SetPosition({0, 1, 0});
    chain = &b2->AddComponent<ChainFollower>();
    chain->Target = &target;
    Wake(scene(), std::move(anchor));
    bones = {scene().Find("Anchor/B0"), scene().Find("Anchor/B0/B1"), scene().Find("Anchor/B0/B1/B2")};
  }

  SceneNode& target = Node("Target");
  ChainFollower* chain = nullptr;
  std::vector<SceneNode*> bones;
};

TEST_F(ChainFollowerTest, AtItsRestDistanceAtRestTheChainHangsUnmoved) {
  ASSERT_TRUE(chain->IsChainValid());
  EXPECT_FLOAT_EQ(chain->maxDistance, 2.0f);
  Step(10);
  EXPECT_NEAR(chain->percent, 1.0f, 1e-5f);
  EXPECT_EQ(bones[0]->Position(), Vec3(0, 3, 0));
  EXPECT_EQ(bones[1]->Position(), Vec3(0, 2, 0));
  EXPECT_EQ(bones[2]->Position(), Vec3(0, 1, 0));
}

TEST_F(ChainFollowerTest, AtHalfTheRestDistanceEachBoneSagsHalfAUnitAndNeverDrifts) {
  target.SetPosition({0, 2, 0});
  Step();
  EXPECT_NEAR(chain->percent, 0.5f, 1e-5f);
  // The anchor bone is never moved by the solver: all it shows is the sag.
  const Vec3 sag = bones[0]->Position() - Vec3(0, 3, 0);
  EXPECT_NEAR(sag.Magnitude(), 0.5f, 1e-4f);
  EXPECT_NEAR(sag.y, 0.0f, 1e-4f);
  // The distance is taken to the sagged first bone, so the sag settles a little lower
  // (at 0.451, where 1 - p meets it) and then holds.
  Step(30);
  const float settled = (bones[0]->Position() - Vec3(0, 3, 0)).Magnitude();
  EXPECT_NEAR(settled, 0.451f, 2e-3f);
  Step(30);
  EXPECT_NEAR((bones[0]->Position() - Vec3(0, 3, 0)).Magnitude(), settled, 1e-4f);
  // Back at rest the sag is gone.
  target.SetPosition({0, 1, 0});
  Step();
  EXPECT_EQ(bones[0]->Position(), Vec3(0, 3, 0));
}

TEST_F(ChainFollowerTest, CarriedTheChainBowsTheOtherWayOnlyPastNinetyFivePercent) {
  chain->state = State::Move;
  target.SetPosition({0, 3 - 2 * 0.94f, 0});
  Step();
  EXPECT_EQ(bones[0]->Position(), Vec3(0, 3, 0));
  target.SetPosition({0, 3 - 2.2f, 0});  // 110 % of the rest distance
  Step();
  EXPECT_NEAR((bones[0]->Position() - Vec3(0, 3, 0)).Magnitude(), 0.15f, 1e-4f);
}

TEST_F(ChainFollowerTest, ATargetBeyondTheChainPullsItStraightWhateverTheSnapBack) {
  chain->SnapBackStrength = 0.3f;
  target.SetPosition({3, 3, 0});
  Step();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(bones[static_cast<std::size_t>(i)]->Position(), Vec3(static_cast<float>(i), 3, 0)) << i;
}

TEST_F(ChainFollowerTest, AChainLongerThanItsAncestryIsReportedNotSolved) {
  SceneNode& lone = Node("Lone");
  auto& follower = lone.AddComponent<ChainFollower>();
  EXPECT_FALSE(follower.IsChainValid());
  const auto texts = log.Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("'Lone': The chain value is longer than the ancestor chain!") != std::string::npos;
  }));
  Step();
}

}  // namespace
}  // namespace rg::test
