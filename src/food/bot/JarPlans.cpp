#include "food/bot/JarPlans.h"

#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "food/Dish.h"
#include "food/JarSeasonings.h"
#include "food/bot/FoodsOfStage.h"
#include "food/bot/PourOverDish.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// Grabs the first jar of the stage, pours over the dish and shakes it until the seeds are
// out, then lets go of the stick, which completes the stage.
GoalList PourSeeds(Bot& bot) {
  GoalList goals;
  auto* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  const std::vector<JarSeasonings*> jars = FoodsInPlay<JarSeasonings>(bot, Stage::PourSeeds);
  if (!dish || jars.empty()) return goals;
  JarSeasonings* jar = HeldFoodOfStage<JarSeasonings>(bot, Stage::PourSeeds);
  if (!jar) jar = jars.front();
  goals.push_back(std::make_unique<GrabObject>(&jar->Node()));
  goals.push_back(std::make_unique<PourOverDish>(jar, dish));
  goals.push_back(std::make_unique<ShakeStick>(static_cast<int>(JarSeasonings::kShakesToPour)));
  return goals;
}

}  // namespace

void RegisterJarPlans() { StagePlans::Register(Stage::PourSeeds, &PourSeeds); }

}  // namespace rg
