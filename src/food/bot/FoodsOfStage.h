#pragma once
#include <vector>

#include "autoplay/Bot.h"
#include "food/ControllerFoodObjects.h"
#include "hand/GripPoint.h"
#include "platform/scene/Scene.h"

namespace rg {

/// The bot's view of the food registry: the foods it lists for `stage` that are of type `T`,
/// in registration order; none without a registry.
template <class T = FoodObject>
std::vector<T*> FoodsOfStage(Bot& bot, ControllerScene::Stage stage) {
  std::vector<T*> out;
  auto* registry = bot.GetScene().FindFirstObjectOfType<ControllerFoodObjects>();
  if (const auto* foods = registry ? registry->FoodsOf(stage) : nullptr)
    for (const Ref<FoodObject>& food : *foods)
      if (auto* typed = dynamic_cast<T*>(food.get())) out.push_back(typed);
  return out;
}

/// Those of `FoodsOfStage` still in play (not yet placed or used up).
template <class T = FoodObject>
std::vector<T*> FoodsInPlay(Bot& bot, ControllerScene::Stage stage) {
  std::vector<T*> out = FoodsOfStage<T>(bot, stage);
  std::erase_if(out, [](const T* food) { return food->movedState() != MovedState::Active; });
  return out;
}

/// The food of type `T` listed for `stage` that the gripper has taken, if any (a takeover or
/// a careless tap may have taken any of them).
template <class T = FoodObject>
T* HeldFoodOfStage(Bot& bot, ControllerScene::Stage stage) {
  const GripPoint* grip = bot.Gripper();
  if (!grip || !grip->CurrentObject()) return nullptr;
  const GripPointState state = grip->state();
  if (state != GripPointState::Grab && state != GripPointState::Raise && state != GripPointState::ReadyToRelease)
    return nullptr;
  for (T* food : FoodsOfStage<T>(bot, stage))
    if (grip->CurrentObject() == food) return food;
  return nullptr;
}

}  // namespace rg
