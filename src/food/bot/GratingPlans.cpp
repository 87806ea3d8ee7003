#include "food/bot/GratingPlans.h"

#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "food/Dish.h"
#include "food/GratedFoodObject.h"
#include "food/bot/FoodsOfStage.h"
#include "food/bot/GrateOverDish.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// Takes the first block of the stage still in play and grates it over the dish.
GoalList Grate(Bot& bot) {
  GoalList goals;
  auto* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  const std::vector<GratedFoodObject*> blocks = FoodsInPlay<GratedFoodObject>(bot, bot.Stage());
  if (!dish || blocks.empty()) return goals;
  GratedFoodObject* block = HeldFoodOfStage<GratedFoodObject>(bot, bot.Stage());
  if (!block) block = blocks.front();
  goals.push_back(std::make_unique<GrabObject>(&block->Node()));
  goals.push_back(std::make_unique<GrateOverDish>(block, dish));
  return goals;
}

}  // namespace

void RegisterGratingPlans() { StagePlans::Register(Stage::GrateCheese, &Grate); }

}  // namespace rg
