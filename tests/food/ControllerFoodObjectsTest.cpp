/*
 * Drives the registry that files foods under recipe stages, and checks what a finished stage does
 * to those lists. A test makes its foods, hands them to the registry through `MakeRegistry`, sets
 * the current stage with `OnChangeStateLevel`, then calls the report action the registry put into
 * the food. The report passes through the registry to `recorder`, which notes the completed stage
 * and can answer with the next one. The tests then read both tables the registry keeps, the
 * per-stage lists and `allFoods`, which have to agree. The last two tests follow the stage
 * outwards, to the hints and to what the gripper offers.
 */
#include <algorithm>

#include "food/ControllerFoodObjects.h"
#include "food/FoodRig.h"
#include "food/SliceFood.h"

namespace rg::test {
namespace {

using State = GripPoint::State;

class ControllerFoodObjectsTest : public FoodRig {
 protected:
  // Counts by address rather than stopping at the first match, so a food entered twice shows up as
  // 2 and not just as present.
  int CountInAll(const FoodObject* food) const {
    return static_cast<int>(std::count_if(registry->allFoods.begin(), registry->allFoods.end(),
                                          [&](const Ref<FoodObject>& f) { return f.get() == food; }));
  }
  // False both when the stage has no list at all and when its list lacks the food; a test that
  // cares about the difference asks `FoodsOf` directly.
  bool Lists(Stage stage, const FoodObject* food) const {
    const auto* list = registry->FoodsOf(stage);
    return list && std::any_of(list->begin(), list->end(), [&](const Ref<FoodObject>& f) { return f.get() == food; });
  }
  // Reports `stage` done by `food` with `slices` through the action the registry installed.
  void Report(FoodObject& food, Stage stage, const std::vector<Ref<FoodObject>>& slices = {}) {
    // A failed ASSERT leaves just this helper, not the test that called it, but it does keep the
    // empty action from being called.
    ASSERT_TRUE(food.StageComplete()) << "the registry installs every food's report";
    food.StageComplete()(stage, food, slices);
  }
};

TEST_F(ControllerFoodObjectsTest, EveryEditorListIsRegisteredUnderItsStage) {
  auto* tomato = MakeFood<FoodObject>("Tomato", {1, 0, 0});
  auto* bun = MakeFood<FoodObject>("Bun", {1, 0, 1});
  auto* slice = MakeFood<SliceFood>("Slice", {1, 0, 2});
  MakeRegistry([&](ControllerFoodObjects& r) {
    r.tomatoes = {tomato};
    r.downBun = {bun};
    r.sliceTomatos = {slice};
  });
  EXPECT_EQ(tomato->TaskForThisObject(), Stage::PlaceTomatoOnBoard);
  EXPECT_EQ(bun->TaskForThisObject(), Stage::PutDownBunOnPlate);
  EXPECT_EQ(slice->TaskForThisObject(), Stage::PutSliceTomatoOnPlate);
  // The slicing stages have no editor list of their own, yet must exist as empty lists, because
  // foods are moved into them later.
  for (Stage stage : {Stage::SliceTomato, Stage::SliceOnion, Stage::SliceSalami}) {
    ASSERT_NE(registry->FoodsOf(stage), nullptr);
    EXPECT_TRUE(registry->FoodsOf(stage)->empty());
  }
  // A stage that takes no food from the registry gives null instead of an empty list, so callers
  // have to check before they dereference.
  EXPECT_EQ(registry->FoodsOf(Stage::FillingBox), nullptr);
  EXPECT_EQ(registry->allFoods.size(), 3u);
}

TEST_F(ControllerFoodObjectsTest, APlacedTomatoMovesToItsSlicingStageOnce) {
  auto* tomato = MakeFood<FoodObject>("Tomato", {1, 0, 0});
  MakeRegistry([&](ControllerFoodObjects& r) { r.tomatoes = {tomato}; });
  registry->OnChangeStateLevel(Stage::PlaceTomatoOnBoard, true);
  // Queued before the report, since the level moves on inside that call and the checks below run
  // without a frame in between.
  recorder->next = {Stage::SliceTomato};
  Report(*tomato, Stage::PlaceTomatoOnBoard);
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PlaceTomatoOnBoard});
  EXPECT_EQ(tomato->TaskForThisObject(), Stage::SliceTomato);
  EXPECT_TRUE(Lists(Stage::SliceTomato, tomato));
  EXPECT_FALSE(Lists(Stage::PlaceTomatoOnBoard, tomato));
  // The move between stages must not enter the tomato in `allFoods` a second time.
  EXPECT_EQ(CountInAll(tomato), 1);
  EXPECT_EQ(registry->CurrentStage(), Stage::SliceTomato);
}

TEST_F(ControllerFoodObjectsTest, SlicesJoinThePlatingStageAfterTheListedOnes) {
  auto* onion = MakeFood<FoodObject>("Onion", {1, 0, 0});
  auto* listed = MakeFood<SliceFood>("Listed", {1, 0, 1});
  std::vector<Ref<FoodObject>> cut;
  // The cut pieces are left out of the registry's lists below, as pieces that come into being
  // during play would be; the report alone makes them known.
  for (int i = 0; i < 3; ++i) cut.emplace_back(MakeFood<SliceFood>("Cut", {1, 0, 2.0f + i}));
  MakeRegistry([&](ControllerFoodObjects& r) {
    r.onions = {onion};
    r.sliceOnions = {listed};
  });
  registry->OnChangeStateLevel(Stage::PlaceOnionOnBoard, true);
  Report(*onion, Stage::PlaceOnionOnBoard);
  // No next stage is queued in this test, so it moves the level on by hand; the slicing report
  // would otherwise not be for the current stage.
  registry->OnChangeStateLevel(Stage::SliceOnion, true);
  Report(*onion, Stage::SliceOnion, cut);
  const auto& plating = *registry->FoodsOf(Stage::PutSliceOnionOnPlate);
  // One listed slice and three cut ones make 4. Stopping here on a mismatch protects the indexing
  // below, where cut piece i sits at place i + 1.
  ASSERT_EQ(plating.size(), 4u);
  EXPECT_EQ(plating[0].get(), listed);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plating[static_cast<std::size_t>(i + 1)].get(), cut[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(cut[static_cast<std::size_t>(i)]->TaskForThisObject(), Stage::PutSliceOnionOnPlate);
  }
  EXPECT_FALSE(Lists(Stage::SliceOnion, onion));
  // The whole onion no longer exists once cut, so it leaves `allFoods` as well as its stage list.
  EXPECT_EQ(CountInAll(onion), 0);
}

// What a report of the current stage changes in the table, and that it always completes it.
TEST_F(ControllerFoodObjectsTest, ReportsOfTheCurrentStageCompleteItAndChangeOnlyTheirRows) {
  struct Case {
    Stage stage;
    bool withSlices;
    // Whether the food leaves both its stage list and `allFoods`.
    bool removed;
  };
  // SliceTomato appears twice because its outcome depends on the slices: a report without them
  // keeps the tomato listed, one with them removes it.
  const Case cases[] = {
      {Stage::FryPizza, false, false},
      {Stage::PutCutlet, false, false},
      {Stage::PutSliceTomatoOnPlate, false, false},
      {Stage::GrateCheese, false, true},
      {Stage::FryCutlet, false, true},
      {Stage::PutStackSalamiOnPlate, false, true},
      {Stage::SliceTomato, false, false},
      {Stage::SliceTomato, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ControllerScene::StageName(c.stage) + (c.withSlices ? " with slices" : ""));
    auto* food = MakeFood<FoodObject>("Food", {1, 0, 0});
    auto* slice = MakeFood<SliceFood>("Slice", {1, 0, 1});
    // Listing the food as a cutlet gets its report action installed, whichever stage the case is
    // about.
    MakeRegistry([&](ControllerFoodObjects& r) { r.cutlets = {food}; });
    // Register the food under the stage under test the way a report would.
    registry->OnChangeStateLevel(Stage::PutCutlet, true);
    // Moves the row by hand and leaves `allFoods` alone, so the food still counts once there.
    // PutCutlet has to skip this, as the clear would empty the very row under test.
    if (c.stage != Stage::PutCutlet) {
      registry->dictionary[c.stage].emplace_back(food);
      registry->dictionary[Stage::PutCutlet].clear();
    }
    registry->OnChangeStateLevel(c.stage, true);
    std::vector<Ref<FoodObject>> slices;
    if (c.withSlices) slices.emplace_back(slice);
    Report(*food, c.stage, slices);
    // Expects a single entry, so nothing recorded by an earlier case may still be there.
    EXPECT_EQ(recorder->completed, std::vector<Stage>{c.stage});
    EXPECT_EQ(Lists(c.stage, food), !c.removed);
    EXPECT_EQ(CountInAll(food), c.removed ? 0 : 1);
  }
}

TEST_F(ControllerFoodObjectsTest, AReportOfAnotherStageChangesNothing) {
  auto* tomato = MakeFood<FoodObject>("Tomato", {1, 0, 0});
  MakeRegistry([&](ControllerFoodObjects& r) { r.tomatoes = {tomato}; });
  registry->OnChangeStateLevel(Stage::PutDownBunOnPlate, false);
  // The tomato's own stage is reported while the bun's is current; the report has to be dropped
  // before it touches the table or the level.
  Report(*tomato, Stage::PlaceTomatoOnBoard);
  EXPECT_TRUE(recorder->completed.empty());
  EXPECT_TRUE(Lists(Stage::PlaceTomatoOnBoard, tomato));
  EXPECT_EQ(tomato->TaskForThisObject(), Stage::PlaceTomatoOnBoard);
}

TEST_F(ControllerFoodObjectsTest, HintsFollowTheStageAndStayOffForFoodsAlreadyPlaced) {
  auto* bun = MakeFood<FoodObject>("Bun", {1, 0, 0});
  auto* placedBun = MakeFood<FoodObject>("PlacedBun", {1, 0, 1});
  auto* cutlet = MakeFood<FoodObject>("Cutlet", {1, 0, 2});
  // Set before the stage begins, because the change of stage is what switches the hints on.
  placedBun->SetMovedState(MovedState::Inactive);
  MakeRegistry([&](ControllerFoodObjects& r) {
    r.downBun = {bun, placedBun};
    r.cutlets = {cutlet};
  });
  registry->OnChangeStateLevel(Stage::PutDownBunOnPlate, true);
  EXPECT_EQ(bun->GetPointHint()->GetState(), PointHint::State::Activate);
  // Foods that were never lit may be in whatever state they started in, so this rules out just
  // Activate. The bun below was lit, and must therefore reach Deactivate exactly.
  EXPECT_NE(placedBun->GetPointHint()->GetState(), PointHint::State::Activate);
  EXPECT_NE(cutlet->GetPointHint()->GetState(), PointHint::State::Activate);
  registry->OnChangeStateLevel(Stage::PutCutlet, true);
  EXPECT_EQ(bun->GetPointHint()->GetState(), PointHint::State::Deactivate);
  EXPECT_EQ(cutlet->GetPointHint()->GetState(), PointHint::State::Activate);
}

TEST_F(ControllerFoodObjectsTest, InAStrictRecipeAFoodOfAnotherStageIsNotOffered) {
  for (bool strict : {true, false}) {
    SCOPED_TRACE(strict ? "strict" : "free");
    gripPoint->OnChangeStateLevel(Stage::SliceTomato, strict);
    // Stands within the gripper's reach, as the free pass shows by ending in ReadyToGrab; a None
    // in the strict pass is thus due to the recipe and not to distance.
    auto* bun = MakeFood<FoodObject>("Bun", {0, 1, 0});
    MakeRegistry([&](ControllerFoodObjects& r) { r.downBun = {bun}; });
    Step(3, kDt);
    EXPECT_EQ(gripPoint->state(), strict ? State::None : State::ReadyToGrab);
    EXPECT_EQ(gripPoint->CurrentObject(), strict ? nullptr : bun);
    // The bun must be gone before the next pass, or the gripper could find it instead of the new
    // one.
    Destroy(&bun->Node());
    Step(2, kDt);
  }
}

}  // namespace
}  // namespace rg::test
