#include "food/bot/FryAndStackPlans.h"

#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "food/Dish.h"
#include "food/Pizza.h"
#include "food/StackPreparedFoodObject.h"
#include "food/ToastedFoodObject.h"
#include "food/bot/FoodGoals.h"
#include "food/bot/FoodsOfStage.h"
#include "food/bot/FryUnderBurner.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// Fries the first food of the stage that is not toasted yet.
GoalList Fry(Bot& bot) {
  GoalList goals;
  for (ToastedFoodObject* food : FoodsInPlay<ToastedFoodObject>(bot, bot.Stage()))
    if (!food->IsToasted()) {
      goals.push_back(std::make_unique<FryUnderBurner>(food));
      break;
    }
  return goals;
}

// Bakes a pizza part by part: the base and then each topping still raw, since a topping
// beyond the burner's reach from the base's centre would otherwise never be finished.
GoalList BakePizza(Bot& bot) {
  GoalList goals;
  for (ToastedFoodObject* base : FoodsInPlay<ToastedFoodObject>(bot, bot.Stage())) {
    const Pizza* pizza = base->Node().GetComponent<Pizza>();
    if (!pizza) continue;
    std::vector<ToastedFoodObject*> parts = pizza->Parts();
    std::erase(parts, base);
    parts.insert(parts.begin(), base);
    for (ToastedFoodObject* part : parts)
      if (!part->IsToasted()) {
        goals.push_back(std::make_unique<FryUnderBurner>(part));
        return goals;
      }
  }
  return Fry(bot);
}

// A stack in a group can be touched only while its collider is on (the group's last one).
bool Touchable(const StackPreparedFoodObject& stack) {
  const Collider* collider = stack.GetCollider();
  return !collider || collider->Enabled();
}

// Takes a touchable stack and taps it empty over the dish, one slice per tap.
GoalList LayStack(Bot& bot) {
  GoalList goals;
  auto* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  if (!dish) return goals;
  if (StackPreparedFoodObject* held = HeldFoodOfStage<StackPreparedFoodObject>(bot, bot.Stage())) {
    goals.push_back(std::make_unique<CarryToDish>(&held->Node(), dish));
    return goals;
  }
  for (StackPreparedFoodObject* stack : FoodsInPlay<StackPreparedFoodObject>(bot, bot.Stage()))
    if (Touchable(*stack)) {
      goals.push_back(std::make_unique<GrabObject>(&stack->Node()));
      goals.push_back(std::make_unique<CarryToDish>(&stack->Node(), dish));
      break;
    }
  return goals;
}

}  // namespace

void RegisterFryAndStackPlans() {
  StagePlans::Register(Stage::FryCutlet, &Fry);
  StagePlans::Register(Stage::FryPizza, &BakePizza);
  StagePlans::Register(Stage::PutStackSalamiOnPlate, &LayStack);
}

}  // namespace rg
