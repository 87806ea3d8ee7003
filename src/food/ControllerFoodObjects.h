#pragma once
#include <map>
#include <vector>

#include "food/FoodObject.h"
#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class SliceFood;
class StackPreparedFoodObject;
class ToastedFoodObject;

/// The food registry of a cooking level: which foods serve each food stage. It tells every
/// food its stage, lights the hints of the current stage's foods, and on a food's report for
/// the current stage moves it (or the slices it produced) on along the cooking chain and
/// tells the level that the stage is done.
class ControllerFoodObjects : public Component, public IChangeStateLevelListener {
 public:
  using Stage = ControllerScene::Stage;
  using FoodList = std::vector<Ref<FoodObject>>;

  /// Registers the editor lists stage by stage, then listens to the stage changes of its node.
  void Awake() override;
  /// Hints off everywhere, then on for the foods of `stage` still in play.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// The last stage received; `None` before the first change.
  Stage CurrentStage() const { return currentStage_; }
  /// The foods registered for `stage`; null when the stage has no entry.
  const FoodList* FoodsOf(Stage stage) const;

  /// The editor list that serves a food stage before play: its field name as level files
  /// write it and its foods. The slicing stages have none (they take the food put on the
  /// board), nor do the stages of other subsystems.
  struct EditorList {
    const char* field = nullptr;
    FoodList foods;
  };
  EditorList EditorListOf(Stage stage) const;

  FoodList allFoods;
  FoodList tomatoes;
  FoodList onions;
  FoodList seeds;
  FoodList downBun;
  FoodList middleBun;
  FoodList topBun;
  FoodList cutlets;
  FoodList cheese;
  FoodList cheeseBig;
  FoodList salami;
  std::vector<Ref<SliceFood>> sliceOnions;
  std::vector<Ref<SliceFood>> sliceTomatos;
  std::vector<Ref<SliceFood>> sliceSalami;
  std::vector<Ref<StackPreparedFoodObject>> stackSliceSalami;
  std::vector<Ref<ToastedFoodObject>> toastedCutlets;
  std::vector<Ref<ToastedFoodObject>> toastedPizza;
  std::map<Stage, FoodList> dictionary;

 private:
  void Add(Stage stage, const FoodList& list);
  void AddFood(Stage stage, FoodObject& food);
  void AddFoods(Stage stage, const FoodList& list);
  void RemoveFood(Stage stage, FoodObject& food);
  /// The target of every registered food's report.
  void StageComplete(Stage stageCompleted, FoodObject& foodObject, const FoodList& newFoodObjects);
  /// Applies what finishing `stageCompleted` means for the table.
  void MoveOn(Stage stageCompleted, FoodObject& foodObject, const FoodList& newFoodObjects);
  FoodObject::StageCompleteAction ReportAction();

  Stage currentStage_ = Stage::None;
};

}  // namespace rg
