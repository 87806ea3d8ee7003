#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "food/GratingRig.h"
#include "level_flow/StageChannel.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;

class GratingPlanTest : public GratingRig {};

// The bot's plan for GrateCheese takes the block, carries it into the dish and touches once
// per stroke: five taps for the five slices, one completion, and the level goes on to Finish.
TEST_F(GratingPlanTest, TheBotGratesTheBlockAndTheStageEndsForSeveralSeeds) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<Stage> stages;
    const ActionToken token = StageChannel::Of(engine()).onStageEntered +=
        [&stages](Stage stage) { stages.push_back(stage); };
    log.Clear();
    ASSERT_EQ(Load(), std::vector<std::string>{});
    StartBot(seed);
    PlayUntil([] { return false; }, 60.0);  // until the bot is done with the level, or stuck
    StageChannel::Of(engine()).onStageEntered -= token;
    Input::RemoveSource(bot_.get());
    EXPECT_EQ(bot_->GetOutcome(), Autoplayer::Outcome::Finished);
    bot_.reset();
    EXPECT_EQ(stages, (std::vector<Stage>{Stage::GrateCheese, Stage::Finish}));
    EXPECT_EQ(log.Count("Touch"), 5);
    EXPECT_EQ(log.Count("Complete"), 1);
    EXPECT_EQ(Shreds(), 80);
  }
}

}  // namespace
}  // namespace rg::test
