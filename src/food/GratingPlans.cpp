/*
 * Gives the bot its goals for the cheese stage: grab a block, then grate it over the dish. With no
 * registry, food list, dish or active block, the goal list comes back empty.
 */
#include "food/GratingPlans.h"

#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "food/ControllerFoodObjects.h"
#include "food/Dish.h"
#include "food/GrateOverDish.h"
#include "food/GratedFoodObject.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// Takes the first block of the stage still in play and grates it over the dish.
GoalList Grate(Bot& bot) {
  GoalList goals;
  auto* registry = bot.GetScene().FindFirstObjectOfType<ControllerFoodObjects>();
  auto* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  const auto* foods = registry ? registry->FoodsOf(bot.Stage()) : nullptr;
  if (!foods || !dish) return goals;
  // Stops at the first active block, so one call plans one block. The grab must precede the
  // grating goal, which works on the carried block.
  for (const Ref<FoodObject>& food : *foods)
    if (auto* block = dynamic_cast<GratedFoodObject*>(food.get()); block && block->movedState() == MovedState::Active) {
      goals.push_back(std::make_unique<GrabObject>(&block->Node()));
      goals.push_back(std::make_unique<GrateOverDish>(block, dish));
      break;
    }
  return goals;
}

}  // namespace

void RegisterGratingPlans() { StagePlans::Register(Stage::GrateCheese, &Grate); }

}  // namespace rg
