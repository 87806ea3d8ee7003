#pragma once
#include <vector>

#include "autoplay/Bot.h"
#include "food/ControllerFoodObjects.h"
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

}  // namespace rg
