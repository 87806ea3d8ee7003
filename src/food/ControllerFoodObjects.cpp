#include "food/ControllerFoodObjects.h"

#include <algorithm>

#include "food/SliceFood.h"
#include "food/StackPreparedFoodObject.h"
#include "food/ToastedFoodObject.h"
#include "level_flow/ChangeStateLevelUtils.h"

namespace rg {

namespace {

template <class T>
ControllerFoodObjects::FoodList AsFoods(const std::vector<Ref<T>>& list) {
  ControllerFoodObjects::FoodList out;
  out.reserve(list.size());
  for (const Ref<T>& food : list) out.emplace_back(food.get());
  return out;
}

void EraseFirst(ControllerFoodObjects::FoodList& list, const FoodObject& food) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Ref<FoodObject>& f) { return f.get() == &food; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

void ControllerFoodObjects::Awake() {
  Add(Stage::PlaceTomatoOnBoard, tomatoes);
  Add(Stage::PlaceOnionOnBoard, onions);
  Add(Stage::PlaceSalamiOnBoard, salami);
  Add(Stage::SliceTomato, {});
  Add(Stage::SliceOnion, {});
  Add(Stage::SliceSalami, {});
  Add(Stage::PutSliceOnionOnPlate, AsFoods(sliceOnions));
  Add(Stage::PutSliceTomatoOnPlate, AsFoods(sliceTomatos));
  Add(Stage::PutSliceSalamiOnPlate, AsFoods(sliceSalami));
  Add(Stage::PourSeeds, seeds);
  Add(Stage::PutDownBunOnPlate, downBun);
  Add(Stage::PutMiddleBunOnPlate, middleBun);
  Add(Stage::PutTopBunOnPlate, topBun);
  Add(Stage::PutCutlet, cutlets);
  Add(Stage::PutCheeseOnPlate, cheese);
  Add(Stage::GrateCheese, cheeseBig);
  Add(Stage::FryCutlet, AsFoods(toastedCutlets));
  Add(Stage::FryPizza, AsFoods(toastedPizza));
  Add(Stage::PutStackSalamiOnPlate, AsFoods(stackSliceSalami));
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

const ControllerFoodObjects::FoodList* ControllerFoodObjects::FoodsOf(Stage stage) const {
  auto it = dictionary.find(stage);
  return it == dictionary.end() ? nullptr : &it->second;
}

FoodObject::StageCompleteAction ControllerFoodObjects::ReportAction() {
  return [self = Ref<ControllerFoodObjects>(this)](Stage stage, FoodObject& food, const FoodList& newFoods) {
    if (self) self->StageComplete(stage, food, newFoods);
  };
}

void ControllerFoodObjects::Add(Stage stage, const FoodList& list) {
  for (const Ref<FoodObject>& food : list)
    if (food) food->SetTaskAndActionNextStage(stage, ReportAction());
  dictionary.try_emplace(stage, list);
  allFoods.insert(allFoods.end(), list.begin(), list.end());
}

void ControllerFoodObjects::AddFood(Stage stage, FoodObject& food) {
  dictionary[stage].emplace_back(&food);
  food.SetTaskAndActionNextStage(stage, ReportAction());
  allFoods.emplace_back(&food);
}

void ControllerFoodObjects::AddFoods(Stage stage, const FoodList& list) {
  for (const Ref<FoodObject>& food : list)
    if (food) AddFood(stage, *food);
}

void ControllerFoodObjects::RemoveFood(Stage stage, FoodObject& food) {
  food.DeactivateHind();
  EraseFirst(allFoods, food);
  if (auto it = dictionary.find(stage); it != dictionary.end()) EraseFirst(it->second, food);
}

void ControllerFoodObjects::OnChangeStateLevel(Stage stage, bool) {
  currentStage_ = stage;
  for (const Ref<FoodObject>& food : allFoods)
    if (food) food->DeactivateHind();
  const FoodList* foods = FoodsOf(stage);
  if (!foods) return;
  // A copy: activating a hint never changes the table, but the walk stays safe if it did.
  for (const Ref<FoodObject>& food : FoodList(*foods))
    if (food && food->movedState() == MovedState::Active) food->ActivateHint();
}

void ControllerFoodObjects::StageComplete(Stage stageCompleted, FoodObject& foodObject,
                                          const FoodList& newFoodObjects) {
  if (stageCompleted != currentStage_) return;
  MoveOn(stageCompleted, foodObject, newFoodObjects);
  ChangeStateLevelUtils::StageComplete(Node());
}

void ControllerFoodObjects::MoveOn(Stage stageCompleted, FoodObject& foodObject, const FoodList& newFoodObjects) {
  auto placed = [&](Stage slicing) {
    AddFood(slicing, foodObject);
    RemoveFood(stageCompleted, foodObject);
  };
  auto sliced = [&](Stage plating) {
    if (newFoodObjects.empty()) return;
    AddFoods(plating, newFoodObjects);
    RemoveFood(stageCompleted, foodObject);
  };
  switch (stageCompleted) {
    case Stage::PlaceTomatoOnBoard:
      placed(Stage::SliceTomato);
      break;
    case Stage::PlaceOnionOnBoard:
      placed(Stage::SliceOnion);
      break;
    case Stage::PlaceSalamiOnBoard:
      placed(Stage::SliceSalami);
      break;
    case Stage::SliceTomato:
      sliced(Stage::PutSliceTomatoOnPlate);
      break;
    case Stage::SliceOnion:
      sliced(Stage::PutSliceOnionOnPlate);
      break;
    case Stage::SliceSalami:
      sliced(Stage::PutSliceSalamiOnPlate);
      break;
    case Stage::GrateCheese:
    case Stage::FryCutlet:
    case Stage::PutStackSalamiOnPlate:
      RemoveFood(stageCompleted, foodObject);
      break;
    default:
      break;
  }
}

}  // namespace rg
