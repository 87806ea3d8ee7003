/*
 * Turns food stages into goal lists for the autoplay bot. One of three planners is registered for
 * each board, slicing and dish stage; when run, it looks up what it needs in the scene and returns
 * the goals in the order of the work, such as grab before carry. A planner that finds its food,
 * board or dish missing returns an empty list.
 */
#include "food/FoodStagePlans.h"

#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "food/ControllerFoodObjects.h"
#include "food/CuttingBoard.h"
#include "food/Dish.h"
#include "food/FoodGoals.h"
#include "food/SliceableFoodObject.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// The foods the registry lists for `stage`; none without a registry.
std::vector<FoodObject*> FoodsOf(Bot& bot, Stage stage) {
  // Empty references are left out, so callers may use each pointer without a null test.
  std::vector<FoodObject*> out;
  auto* registry = bot.GetScene().FindFirstObjectOfType<ControllerFoodObjects>();
  if (const auto* foods = registry ? registry->FoodsOf(stage) : nullptr)
    for (const Ref<FoodObject>& food : *foods)
      if (food) out.push_back(food.get());
  return out;
}

// The first food of `stage` still in play, in registration order.
FoodObject* FirstInPlay(Bot& bot, Stage stage) {
  // FoodObject::OnRelease makes a food Inactive, so one already let go is passed over and the next
  // in order is taken.
  for (FoodObject* food : FoodsOf(bot, stage))
    if (food->movedState() == MovedState::Active) return food;
  return nullptr;
}

// An empty plan leaves the bot waiting for a stage that cannot end, and it reports being stuck.
GoalList PlaceOnBoard(Bot& bot) {
  GoalList goals;
  FoodObject* food = FirstInPlay(bot, bot.Stage());
  auto* board = bot.GetScene().FindFirstObjectOfType<CuttingBoardRelease>();
  if (!food || !board) return goals;
  goals.push_back(std::make_unique<GrabObject>(&food->Node()));
  goals.push_back(std::make_unique<CarryTo>(&food->Node(), &board->Node()));
  return goals;
}

GoalList Slice(Bot& bot) {
  GoalList goals;
  // Only the first sliceable food gets a goal. FirstInPlay would not do here: a food let go
  // through FoodObject::OnRelease is no longer Active.
  for (FoodObject* food : FoodsOf(bot, bot.Stage()))
    if (auto* sliceable = dynamic_cast<SliceableFoodObject*>(food)) {
      goals.push_back(std::make_unique<CutEveryStroke>(sliceable));
      break;
    }
  return goals;
}

GoalList PutOnDish(Bot& bot) {
  GoalList goals;
  auto* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  if (!dish) return goals;
  goals.push_back(std::make_unique<GrabFoodOfStage>(bot.Stage()));
  // GrabFoodOfStage is given just the stage, so no particular food is known while planning and the
  // reference to it stays empty.
  goals.push_back(std::make_unique<CarryToDish>(Ref<SceneNode>(), dish));
  return goals;
}

}  // namespace

void RegisterFoodStagePlans() {
  // Three stages can share one planner because it asks the bot for the current stage when it runs.
  for (Stage stage : {Stage::PlaceTomatoOnBoard, Stage::PlaceOnionOnBoard, Stage::PlaceSalamiOnBoard})
    StagePlans::Register(stage, &PlaceOnBoard);
  for (Stage stage : {Stage::SliceTomato, Stage::SliceOnion, Stage::SliceSalami}) StagePlans::Register(stage, &Slice);
  for (Stage stage : {Stage::PutDownBunOnPlate, Stage::PutMiddleBunOnPlate, Stage::PutTopBunOnPlate, Stage::PutCutlet,
                      Stage::PutCheeseOnPlate, Stage::PutSliceTomatoOnPlate, Stage::PutSliceOnionOnPlate,
                      Stage::PutSliceSalamiOnPlate})
    StagePlans::Register(stage, &PutOnDish);
}

}  // namespace rg
