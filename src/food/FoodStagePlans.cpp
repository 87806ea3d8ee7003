#include "food/FoodStagePlans.h"

#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "food/ControllerFoodObjects.h"
#include "food/CuttingBoard.h"
#include "food/Dish.h"
#include "food/FoodGoals.h"
#include "food/SliceableFoodObject.h"
#include "hand/GripPoint.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// The foods the registry lists for `stage`; none without a registry.
std::vector<FoodObject*> FoodsOf(Bot& bot, Stage stage) {
  std::vector<FoodObject*> out;
  auto* registry = bot.GetScene().FindFirstObjectOfType<ControllerFoodObjects>();
  if (const auto* foods = registry ? registry->FoodsOf(stage) : nullptr)
    for (const Ref<FoodObject>& food : *foods)
      if (food) out.push_back(food.get());
  return out;
}

// The food of `stage` still in play that lies nearest the arm (slices scatter on the board;
// one may have rolled away), the first in registration order on equal distances.
FoodObject* NextFood(Bot& bot, Stage stage) {
  const Vec3 arm = bot.Gripper() ? bot.Gripper()->Node().Position() : Vec3::Zero();
  FoodObject* best = nullptr;
  float bestDistance = 0;
  for (FoodObject* food : FoodsOf(bot, stage)) {
    if (food->movedState() != MovedState::Active) continue;
    const float d = Vec3::Distance(food->Node().Position(), arm);
    if (!best || d < bestDistance) {
      best = food;
      bestDistance = d;
    }
  }
  return best;
}

// An empty plan leaves the bot waiting for a stage that cannot end, and it reports being stuck.
GoalList PlaceOnBoard(Bot& bot) {
  GoalList goals;
  FoodObject* food = NextFood(bot, bot.Stage());
  auto* board = bot.GetScene().FindFirstObjectOfType<CuttingBoardRelease>();
  if (!food || !board) return goals;
  goals.push_back(std::make_unique<GrabObject>(&food->Node()));
  goals.push_back(std::make_unique<CarryTo>(&food->Node(), &board->Node()));
  return goals;
}

GoalList Slice(Bot& bot) {
  GoalList goals;
  for (FoodObject* food : FoodsOf(bot, bot.Stage()))
    if (auto* sliceable = dynamic_cast<SliceableFoodObject*>(food)) {
      goals.push_back(std::make_unique<CutEveryStroke>(sliceable));
      break;
    }
  return goals;
}

GoalList PutOnDish(Bot& bot) {
  GoalList goals;
  FoodObject* food = NextFood(bot, bot.Stage());
  auto* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  if (!food || !dish) return goals;
  goals.push_back(std::make_unique<GrabObject>(&food->Node()));
  goals.push_back(std::make_unique<CarryToDish>(&food->Node(), dish));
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
}

}  // namespace rg
