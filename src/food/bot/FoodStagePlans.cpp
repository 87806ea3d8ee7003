/*
 * Builds the bot's goal lists for placing, slicing and plating foods. Each plan function reads the
 * scene when called, picks its food or dish, and returns its goals in working order, a grab before
 * its carry. RegisterFoodStagePlans ties these functions to their stages and also hooks up the
 * dish's result check and the dish's place for Chaos.
 */
#include "food/bot/FoodStagePlans.h"

#include "autoplay/Chaos.h"
#include "autoplay/Goals.h"
#include "autoplay/ResultChecks.h"
#include "autoplay/StagePlans.h"
#include "food/CuttingBoard.h"
#include "food/Dish.h"
#include "food/SliceableFoodObject.h"
#include "food/bot/DishResult.h"
#include "food/bot/FoodGoals.h"
#include "food/bot/FoodsOfStage.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// An empty plan leaves the bot waiting for a stage that cannot end, and it reports being stuck.
GoalList PlaceOnBoard(Bot& bot) {
  GoalList goals;
  const std::vector<FoodObject*> foods = FoodsInPlay(bot, bot.Stage());
  auto* board = bot.GetScene().FindFirstObjectOfType<CuttingBoardRelease>();
  if (foods.empty() || !board) return goals;
  // The food already in the gripper goes on the board; else the first one is taken.
  FoodObject* food = HeldFoodOfStage(bot, bot.Stage());
  // HeldFoodOfStage gives null for a food merely offered in ReadyToGrab, so the first one is used
  // then; the empty check above keeps front() valid.
  if (!food) food = foods.front();
  goals.push_back(std::make_unique<GrabObject>(&food->Node()));
  goals.push_back(std::make_unique<CarryTo>(&food->Node(), &board->Node()));
  return goals;
}

GoalList Slice(Bot& bot) {
  GoalList goals;
  // Reads the unfiltered list, not FoodsInPlay, so a food whose state is no longer Active can
  // still be cut.
  if (const auto sliceables = FoodsOfStage<SliceableFoodObject>(bot, bot.Stage()); !sliceables.empty())
    goals.push_back(std::make_unique<CutEveryStroke>(sliceables.front()));
  return goals;
}

GoalList PutOnDish(Bot& bot) {
  GoalList goals;
  auto* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  if (!dish) return goals;
  goals.push_back(std::make_unique<GrabFoodOfStage>(bot.Stage()));
  // The empty reference makes the carry adopt whatever the gripper holds at its first step, since
  // the grab may end with another food of the stage than the one steered to.
  goals.push_back(std::make_unique<CarryToDish>(Ref<SceneNode>(), dish));
  return goals;
}

}  // namespace

void RegisterFoodStagePlans() {
  for (Stage stage : {Stage::PlaceTomatoOnBoard, Stage::PlaceOnionOnBoard, Stage::PlaceSalamiOnBoard})
    StagePlans::Register(stage, &PlaceOnBoard);
  for (Stage stage : {Stage::SliceTomato, Stage::SliceOnion, Stage::SliceSalami}) StagePlans::Register(stage, &Slice);
  for (Stage stage : {Stage::PutDownBunOnPlate, Stage::PutMiddleBunOnPlate, Stage::PutTopBunOnPlate, Stage::PutCutlet,
                      Stage::PutCheeseOnPlate, Stage::PutSliceTomatoOnPlate, Stage::PutSliceOnionOnPlate,
                      Stage::PutSliceSalamiOnPlate})
    StagePlans::Register(stage, &PutOnDish);
  ResultChecks::Register("dish", &CheckDishResult);
  Chaos::RegisterPlaces("dish", [](Bot& bot) {
    std::vector<Ref<SceneNode>> places;
    if (Dish* dish = bot.GetScene().FindFirstObjectOfType<Dish>())
      places.emplace_back(dish->BasisOfDish() ? &dish->BasisOfDish()->Node() : &dish->Node());
    // Stays empty when the level has no dish.
    return places;
  });
}

}  // namespace rg
