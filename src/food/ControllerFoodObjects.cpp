/*
 * Keeps a table from stage to foods and walks foods through it as the level advances. Awake fills
 * the table from the editor lists and gives each food its stage and a callback. A stage change
 * sets currentStage_ and renews the hints; a food's report comes back through the callback to
 * StageComplete, which updates the table in MoveOn and then informs the level. The flat list
 * allFoods mirrors the table's foods so that hints can be cleared without knowing which stage lit
 * them.
 */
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
  // An empty reference stays in the list as an empty entry, which is why the walks over foods test
  // each one.
  for (const Ref<T>& food : list) out.emplace_back(food.get());
  return out;
}

void EraseFirst(ControllerFoodObjects::FoodList& list, const FoodObject& food) {
  // Compares by address and drops one entry only; MoveOn relies on this when a food is briefly
  // listed twice.
  auto it = std::find_if(list.begin(), list.end(), [&](const Ref<FoodObject>& f) { return f.get() == &food; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

void ControllerFoodObjects::Awake() {
  // The slicing stages have no editor list, so they start with an empty entry that MoveOn fills
  // once a food is on the board.
  for (Stage stage :
       {Stage::PlaceTomatoOnBoard, Stage::PlaceOnionOnBoard, Stage::PlaceSalamiOnBoard, Stage::SliceTomato,
        Stage::SliceOnion, Stage::SliceSalami, Stage::PutSliceOnionOnPlate, Stage::PutSliceTomatoOnPlate,
        Stage::PutSliceSalamiOnPlate, Stage::PourSeeds, Stage::PutDownBunOnPlate, Stage::PutMiddleBunOnPlate,
        Stage::PutTopBunOnPlate, Stage::PutCutlet, Stage::PutCheeseOnPlate, Stage::GrateCheese, Stage::FryCutlet,
        Stage::FryPizza, Stage::PutStackSalamiOnPlate})
    Add(stage, EditorListOf(stage).foods);
  // Listening starts last, so that a stage change finds the table filled.
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

ControllerFoodObjects::EditorList ControllerFoodObjects::EditorListOf(Stage stage) const {
  switch (stage) {
    case Stage::PlaceTomatoOnBoard:
      return {"tomatoes", tomatoes};
    case Stage::PlaceOnionOnBoard:
      return {"onions", onions};
    case Stage::PlaceSalamiOnBoard:
      return {"salami", salami};
    case Stage::PutSliceOnionOnPlate:
      return {"sliceOnions", AsFoods(sliceOnions)};
    case Stage::PutSliceTomatoOnPlate:
      return {"sliceTomatos", AsFoods(sliceTomatos)};
    case Stage::PutSliceSalamiOnPlate:
      return {"sliceSalami", AsFoods(sliceSalami)};
    case Stage::PourSeeds:
      return {"seeds", seeds};
    case Stage::PutDownBunOnPlate:
      return {"downBun", downBun};
    case Stage::PutMiddleBunOnPlate:
      return {"middleBun", middleBun};
    case Stage::PutTopBunOnPlate:
      return {"topBun", topBun};
    case Stage::PutCutlet:
      return {"cutlets", cutlets};
    case Stage::PutCheeseOnPlate:
      return {"cheese", cheese};
    case Stage::GrateCheese:
      return {"cheeseBig", cheeseBig};
    case Stage::FryCutlet:
      return {"toastedCutlets", AsFoods(toastedCutlets)};
    case Stage::FryPizza:
      return {"toastedPizza", AsFoods(toastedPizza)};
    case Stage::PutStackSalamiOnPlate:
      return {"stackSliceSalami", AsFoods(stackSliceSalami)};
    default:
      return {};
  }
}

const ControllerFoodObjects::FoodList* ControllerFoodObjects::FoodsOf(Stage stage) const {
  auto it = dictionary.find(stage);
  return it == dictionary.end() ? nullptr : &it->second;
}

FoodObject::StageCompleteAction ControllerFoodObjects::ReportAction() {
  // Foods hold on to this callback, so it carries a reference it can test instead of a bare
  // pointer to the controller.
  return [self = Ref<ControllerFoodObjects>(this)](Stage stage, FoodObject& food, const FoodList& newFoods) {
    if (self) self->StageComplete(stage, food, newFoods);
  };
}

void ControllerFoodObjects::Add(Stage stage, const FoodList& list) {
  for (const Ref<FoodObject>& food : list)
    if (food) food->SetTaskAndActionNextStage(stage, ReportAction());
  // An entry already present for the stage is kept, yet the foods are still appended to allFoods.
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
  // The hint goes off here because a food dropped from allFoods is no longer reached when the next
  // stage change clears the hints.
  food.DeactivateHind();
  EraseFirst(allFoods, food);
  if (auto it = dictionary.find(stage); it != dictionary.end()) EraseFirst(it->second, food);
}

void ControllerFoodObjects::OnChangeStateLevel(Stage stage, bool) {
  // Recorded even for a stage without foods, since StageComplete compares reports against it.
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
  // A report from a food of another stage changes neither the table nor the level.
  if (stageCompleted != currentStage_) return;
  // The table is updated first, so that if the level moves on at once, the new stage's hints
  // already find the foods just added.
  MoveOn(stageCompleted, foodObject, newFoodObjects);
  ChangeStateLevelUtils::StageComplete(Node());
}

void ControllerFoodObjects::MoveOn(Stage stageCompleted, FoodObject& foodObject, const FoodList& newFoodObjects) {
  // Adding comes before removing: placing t1 turns allFoods from t1, t2 into t1, t2, t1, and
  // erasing the first match leaves t2, t1. The food thus stays listed once, now under its slicing
  // stage.
  auto placed = [&](Stage slicing) {
    AddFood(slicing, foodObject);
    RemoveFood(stageCompleted, foodObject);
  };
  auto sliced = [&](Stage plating) {
    // Without slices there is nothing to plate, so the whole food keeps its slicing entry.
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
    // The other stages leave the table as it is; their foods stay listed, and movedState decides
    // whether a hint lights again.
    default:
      break;
  }
}

}  // namespace rg
