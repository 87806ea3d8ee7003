#include "food/ChangerMesh.h"
#include "food/Dish.h"
#include "food/FoodRig.h"
#include "food/GroupPreparedFoods.h"
#include "food/PreparedFoodObject.h"
#include "food/SliceFood.h"
#include "food/StackPreparedFoodObject.h"
#include "hand/ControllerPanelsMoving.h"
#include "platform/assets/Template.h"

namespace rg::test {
namespace {

using State = GripPoint::State;

// A plate at `at` whose trigger volume reaches up to the gripper, a solid top to land on,
// the basis of its release area at its centre and a jar release point.
class DishTest : public FoodRig {
 protected:
  Dish* MakeDish(Vec3 at, bool withBasis = true) {
    auto n = Detached("Dish");
    n->SetLocalPosition(at);
    BoxCollider& volume = n->AddComponent<BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize({0.6f, 0.8f, 0.6f});
    volume.SetCenter({0, 0.3f, 0});
    Dish* dish = &n->AddComponent<Dish>();
    dish->radius = 0.1f;
    dish->prefabAreaForReleaseFood =
        std::make_shared<Template>("templates/area.json", std::make_unique<SceneNode>("Area"));
    SceneNode& top = n->CreateChild("Top");
    top.AddComponent<BoxCollider>().SetSize({0.6f, 0.02f, 0.6f});
    top.AddComponent<PointRelease>();
    if (withBasis) n->CreateChild("Basis").AddComponent<BasisOfDish>();
    SceneNode& jar = n->CreateChild("Jar");
    jar.SetLocalPosition({0, 0.5f, 0});
    jar.AddComponent<PointReleaseJarSeasonings>();
    Wake(scene(), std::move(n));
    return dish;
  }

  // A bottom bun at `at`, registered for its stage, which is current.
  PreparedFoodObject* BunOfTheStage(const char* name, Vec3 at) {
    auto* bun = MakeFood<PreparedFoodObject>(name, at);
    MakeRegistry([&](ControllerFoodObjects& r) { r.downBun = {bun}; });
    registry->OnChangeStateLevel(Stage::PutDownBunOnPlate, true);
    gripPoint->OnChangeStateLevel(Stage::PutDownBunOnPlate, true);
    return bun;
  }

  // Lets the held `food` go with a tap over the dish, and waits until it has been judged.
  void LetGoOverTheDish(PreparedFoodObject& food) {
    food.Interact();
    StepStill(2);
    StepSeconds(PreparedFoodObject::kFreezeDelay + 0.1f, kDt);
  }

  // Hands `food` to the gripper as a finished grab does.
  void Hold(PreparedFoodObject& food) {
    // `ReadyToGrab` only offers the food. The state must also become `Raise`, or the dish treats
    // the food as lying beside it and never makes it ready to release.
    gripPoint->ReadyToGrab(&food);
    gripPoint->SetState(State::Raise);
    food.OnGrab(gripPoint->Node(), target, target->Node().Position());
  }

  // A stack of `slices` kinematic slices, registered for `PutStackSalamiOnPlate` and held.
  StackPreparedFoodObject* HoldStack(int slices) {
    auto n = Detached("Stack");
    n->SetLocalPosition({0.5f, 1, 0});
    n->SetLayer(ProjectLayers::kPackObject);
    n->AddComponent<TransformStart>();
    n->AddComponent<RigidBody>().SetKinematic(true);
    n->AddComponent<BoxCollider>().SetSize({0.1f, 0.05f, 0.1f});
    n->CreateChild("Grab").AddComponent<PointGrab>();
    n->CreateChild("Aim").AddComponent<PointRotation>();
    for (int i = 0; i < slices; ++i) {
      SceneNode& slice = n->CreateChild("Slice" + std::to_string(i));
      // The first child stands highest: with two slices, Slice0 is at 0.02 and Slice1 at 0.01.
      slice.SetLocalPosition({0, 0.01f * static_cast<float>(slices - i), 0});
      RigidBody& body = slice.AddComponent<RigidBody>();
      body.SetKinematic(true);
      body.SetUseGravity(false);
      slice.AddComponent<BoxCollider>().SetSize({0.05f, 0.005f, 0.05f});
    }
    auto* stack = &n->AddComponent<StackPreparedFoodObject>();
    Wake(scene(), std::move(n));
    Step(1, kDt);
    MakeRegistry([&](ControllerFoodObjects& r) { r.stackSliceSalami = {stack}; });
    // Registry and gripper are each told the stage, and both before the grab. The recorder notes a
    // completion under the registry's current stage, so that one decides what the tests find in
    // `completed`.
    registry->OnChangeStateLevel(Stage::PutStackSalamiOnPlate, true);
    gripPoint->OnChangeStateLevel(Stage::PutStackSalamiOnPlate, true);
    Hold(*stack);
    Step(1, kDt);
    return stack;
  }

  // Puts a dish under the gripper and lets the gripper find it.
  Dish* DishUnderGripper() {
    // Call this with a food already held. The release point is assigned by hand, and the two
    // frames give the trigger time to report what stands inside it.
    Dish* dish = MakeDish({0, 0.8f, 0});
    gripPoint->SetCurrentPointRelease(dish->Node().Find("Top")->GetComponent<PointRelease>());
    Step(2, kDt);
    return dish;
  }

  // One frame with the stick released, as the hand controller pushes the target.
  void StepStill(int frames) {
    // The push comes before each step, so that the frame sees a target that is not being moved.
    // Plain `Step` calls make no such push, and a pending release stays pending through them.
    for (int i = 0; i < frames; ++i) {
      target->Move(Vec3::Zero(), "table");
      Step(1, kDt);
    }
  }
};

TEST_F(DishTest, AFoodLetGoOverTheDishJoinsThePileCompletesItsStageAndFreezes) {
  auto* cutlet = MakeFood<PreparedFoodObject>("Cutlet", {0.5f, 1, 0});
  MakeRegistry([&](ControllerFoodObjects& r) { r.cutlets = {cutlet}; });
  registry->OnChangeStateLevel(Stage::PutCutlet, true);
  gripPoint->OnChangeStateLevel(Stage::PutCutlet, true);
  Hold(*cutlet);
  Step(1, kDt);
  Dish* dish = MakeDish({0, 0.8f, 0});
  gripPoint->SetCurrentPointRelease(dish->Node().Find("Top")->GetComponent<PointRelease>());
  Step(2, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease) << "a prepared food entering the dish is ready to go";
  EXPECT_EQ(cutlet->dish(), dish);
  EXPECT_TRUE(target->IsMoveInArea);

  cutlet->Interact();  // the confirming tap
  Step(10, kDt);
  EXPECT_EQ(gripPoint->state(), State::Release);
  EXPECT_TRUE(dish->PreparedFoods().empty()) << "the food waits until the target shows the release area";

  StepStill(2);
  EXPECT_EQ(gripPoint->state(), State::Release) << "let go";
  EXPECT_FALSE(target->IsMoveInArea);
  EXPECT_FALSE(dish->IsAreaReleaseActive());
  RigidBody* body = cutlet->Node().GetComponent<RigidBody>();
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_NEAR(cutlet->Node().Position().x, 0, 1e-5f) << "dropped onto the pile's axis";

  StepSeconds(0.9f, kDt);
  EXPECT_FALSE(body->IsKinematic()) << "still falling before the second is up";
  EXPECT_TRUE(dish->PreparedFoods().empty()) << "placed once it has come to rest on the pile";
  EXPECT_TRUE(recorder->completed.empty());
  StepSeconds(0.2f, kDt);
  ASSERT_EQ(dish->PreparedFoods().size(), 1u);
  EXPECT_EQ(dish->PreparedFoods()[0].get(), cutlet);
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PutCutlet});
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  const Vec3 frozen = cutlet->Node().Position();
  StepSeconds(0.5f, kDt);
  EXPECT_LT(Vec3::Distance(cutlet->Node().Position(), frozen), 1e-4f);
}

// A food with a spot of its own (a topping laid beside the others on a pizza) drops that far
// from the pile's axis and is placed there.
TEST_F(DishTest, AFoodWithASpotOfItsOwnLandsThereBesideThePileAxis) {
  auto* slice = MakeFood<PreparedFoodObject>("Slice", {0.5f, 1, 0});
  slice->placeOffset = {0.05f, -0.03f};
  MakeRegistry([&](ControllerFoodObjects& r) { r.cutlets = {slice}; });
  registry->OnChangeStateLevel(Stage::PutCutlet, true);
  gripPoint->OnChangeStateLevel(Stage::PutCutlet, true);
  Hold(*slice);
  Step(1, kDt);
  Dish* dish = MakeDish({0, 0.8f, 0});
  gripPoint->SetCurrentPointRelease(dish->Node().Find("Top")->GetComponent<PointRelease>());
  Step(2, kDt);
  slice->Interact();
  Step(10, kDt);
  StepStill(2);
  EXPECT_NEAR(slice->Node().Position().x, 0.05f, 1e-5f);
  EXPECT_NEAR(slice->Node().Position().z, -0.03f, 1e-5f);
  StepSeconds(1.1f, kDt);
  ASSERT_EQ(dish->PreparedFoods().size(), 1u) << "a spot within the rim is on the pile";
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PutCutlet});
}

// A bun taken while the gripper is already in the plate's volume, with the plate's release
// point in reach: carried from there it is let go over the plate, not dropped with no dish.
TEST_F(DishTest, AFoodTakenOnThePlateIsLetGoOverIt) {
  auto* bun = BunOfTheStage("Bun", {0, 1, 0});
  Dish* dish = MakeDish({0, 0.92f, 0});
  Step(2, kDt);
  Hold(*bun);
  Step(2, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(bun->dish(), dish);
  LetGoOverTheDish(*bun);
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PutDownBunOnPlate});
  ASSERT_EQ(dish->PreparedFoods().size(), 1u);
}

// Leaving one of the plate's parts (its surface) while still over the plate and touching its
// release point keeps the release over the plate.
TEST_F(DishTest, LeavingAPartOfThePlateWhileOverItKeepsTheReleaseOverIt) {
  auto* bun = BunOfTheStage("Bun", {0.5f, 1, 0});
  Hold(*bun);
  Step(1, kDt);
  Dish* dish = DishUnderGripper();
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  SceneNode& release = dish->Node().CreateChild("PlateRelease");
  release.SetPosition({0, 1, 0});
  release.AddComponent<BoxCollider>().SetTrigger(true);
  release.AddComponent<PointRelease>();
  SceneNode& surface = dish->Node().CreateChild("Surface");
  surface.SetPosition({0, 1, 0});
  surface.AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
  Step(2, kDt);
  surface.SetPosition({3, 1, 0});
  Step(2, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(bun->dish(), dish);
  LetGoOverTheDish(*bun);
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PutDownBunOnPlate});
}

// Let go away from any dish, or off the pile, a food counts for nothing: it stays in play
// and comes back to its start to be taken again, and its stage goes on.
TEST_F(DishTest, AFoodLetGoAwayFromTheDishOrOffThePileComesBackToBeTakenAgain) {
  for (const bool overDish : {false, true}) {
    SCOPED_TRACE(overDish ? "over the dish, sliding off it" : "away from any dish");
    auto* bun = BunOfTheStage(overDish ? "BunOver" : "BunAway", {0.5f, 1, 0});
    const Vec3 start = bun->Node().Position();
    Hold(*bun);
    Step(1, kDt);
    Dish* dish = nullptr;
    if (overDish) {
      dish = DishUnderGripper();
    } else {
      gripPoint->SetCurrentPointRelease(MakeRelease("Pad", {0, 0.92f, 0}));
      Step(2, kDt);
    }
    ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
    bun->Interact();
    StepStill(2);
    if (dish) {
      EXPECT_EQ(bun->movedState(), MovedState::Inactive) << "on its way to the pile";
      bun->Node().SetPosition({0.5f, 0.82f, 0});  // slid off the plate
    } else {
      EXPECT_EQ(bun->movedState(), MovedState::Active);
    }
    StepSeconds(3.0f, kDt);
    EXPECT_EQ(bun->movedState(), MovedState::Active);
    EXPECT_LT(Vec3::Distance(bun->Node().Position(), start), 1e-3f) << "back at its start";
    EXPECT_TRUE(recorder->completed.empty());
    if (dish) {
      EXPECT_TRUE(dish->PreparedFoods().empty());
    }
    Destroy(&bun->Node());
    if (dish) Destroy(&dish->Node());
    Step(2, kDt);
  }
}

TEST_F(DishTest, AFoodBeingTakenBesideTheDishIsNotSentToARelease) {
  // Made right at the gripper instead of 0.5 aside, the bun is offered at once, without `Hold`.
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {0, 1, 0});
  ASSERT_EQ(gripPoint->state(), State::ReadyToGrab);
  Dish* dish = MakeDish({0, 0.8f, 0});
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::ReadyToGrab) << "the dish's rules are for a carried food";
  EXPECT_EQ(bun->dish(), nullptr);
  EXPECT_FALSE(target->IsMoveInArea);
  // Leaving the dish sends a carried food back to `Raise`; a food that is merely offered must not
  // get that state, since nobody has grabbed it.
  dish->Node().SetPosition({3, 0.8f, 0});
  Step(2, kDt);
  EXPECT_EQ(gripPoint->CurrentObject(), bun) << "leaving the dish does not make it held either";
  EXPECT_NE(gripPoint->state(), State::Raise);
}

TEST_F(DishTest, AFoodIsCarriedLevelWhicheverWayTheGripperTookIt) {
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {0.5f, 1, 0});
  const Quat lying = bun->Node().Rotation();
  // The 40 degree turn is made before the grab, so food and gripper start out misaligned. Both are
  // checked afterwards: a gripper that levelled itself while keeping this offset would leave the
  // bun turned.
  gripPoint->Node().SetRotation(Quat::Euler(0, 40, 0));  // took it from the side
  Hold(*bun);
  StepSeconds(1.0f, kDt);
  EXPECT_LT(Quat::Angle(gripPoint->Node().Rotation(), Quat::Euler(bun->rotationEuler)), 0.01f);
  EXPECT_LT(Quat::Angle(bun->Node().Rotation(), lying), 0.01f);
}

TEST_F(DishTest, WithoutABasisAPreparedFoodIsLetGoAtTheTap) {
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {0.5f, 1, 0});
  gripPoint->OnChangeStateLevel(Stage::None, false);
  Hold(*bun);
  Dish* dish = MakeDish({0, 0.8f, 0}, false);
  Step(2, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_FALSE(target->IsMoveInArea);
  bun->Interact();
  StepSeconds(PreparedFoodObject::kFreezeDelay + 0.1f, kDt);
  ASSERT_EQ(dish->PreparedFoods().size(), 1u);
  EXPECT_EQ(bun->StageComplete(), nullptr) << "a food no registry knows reports nowhere";
}

TEST_F(DishTest, ABunCarryingABasisGivesABasislessDishItsReleaseArea) {
  Dish* dish = MakeDish({3, 0, 0}, false);
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {3, 0.2f, 0});
  EXPECT_FALSE(dish->IsAreaHas());
  bun->Node().AddComponent<BasisOfDish>();
  // The basis has to be on the bun before this call, which creates the area at once, without a
  // frame in between. The area stays hidden until a release needs it.
  dish->AddFood(*bun);
  EXPECT_TRUE(dish->IsAreaHas());
  EXPECT_FALSE(dish->IsAreaReleaseActive());
  EXPECT_EQ(dish->BasisOfDish(), bun->Node().GetComponent<BasisOfDish>());
  EXPECT_EQ(dish->AreaForReleaseFood()->LocalScale(), Vec3(0.1f, 1, 0.1f));
}

// The scan runs every 31 frames of 1/60 s, at any frame rate.
TEST_F(DishTest, ThePileScanRunsEvery31SixtiethsOfASecondAndMovesTheJarPointAlone) {
  Dish* dish = MakeDish({3, 0, 0});
  SceneNode* jar = dish->Node().Find("Jar");
  EXPECT_FLOAT_EQ(dish->TopYPosition(), 0.0f) << "an empty pile is the dish's own height";
  auto* low = MakeFood<PreparedFoodObject>("Low", {3.1f, 0.1f, 0});
  auto* high = MakeFood<PreparedFoodObject>("High", {3.2f, 0.3f, 0.1f});
  for (auto* food : {low, high}) dish->AddFood(*food);
  for (auto* food : {low, high}) food->Node().GetComponent<RigidBody>()->SetKinematic(true);
  EXPECT_FLOAT_EQ(dish->TopYPosition(), 0.3f) << "the top is read as the pile is, between scans too";
  const Vec3 jarBefore = jar->Position();
  constexpr float kSlowFrame = 1.0f / 20;
  float seconds = 0;
  while (jar->Position() == jarBefore && seconds < 2) {
    Step(1, kSlowFrame);
    seconds += kSlowFrame;
  }
  EXPECT_LE(seconds, 31.0f / 60 + kSlowFrame);
  EXPECT_NEAR(jar->Position().x, 3.2f - 0.15f, 1e-5f);
  EXPECT_NEAR(jar->Position().z, 0.1f, 1e-5f);
  EXPECT_NEAR(jar->Position().y, 0.5f, 1e-5f) << "the jar point keeps its own height";
}

TEST_F(DishTest, TheDishCallsOnceWhenTheTargetLeavesAfterAFoodWasPlaced) {
  Dish* dish = MakeDish({0, 0.8f, 0});
  int calls = 0;
  dish->SetListenerHandGoesOutBounds([&] { ++calls; });
  Step(2, kDt);
  auto leave = [&] {
    target->Node().SetPosition({3, 1, 0});
    Step(2, kDt);
  };
  // Back each time to the very same place inside the volume.
  auto comeBack = [&] {
    target->Node().SetPosition({0, 1, 0});
    Step(2, kDt);
  };
  leave();
  EXPECT_EQ(calls, 0) << "not armed";
  comeBack();
  dish->NotifyWhenHandGoesOutBounds();
  leave();
  EXPECT_EQ(calls, 1);
  comeBack();
  dish->NotifyWhenHandGoesOutBounds();
  leave();
  EXPECT_EQ(calls, 2) << "armed anew, it calls again";
  comeBack();
  leave();
  EXPECT_EQ(calls, 2) << "the notice was not switched off";
}

TEST_F(DishTest, TheTopOfThePileIsWhereItsHighestFoodIsNowNotAtTheLastScan) {
  Dish* dish = MakeDish({0, 0.8f, 0});
  EXPECT_NEAR(dish->TopYPosition(), 0.8f, 1e-5f) << "an empty pile is the dish's own height";
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {0, 1.2f, 0});
  dish->AddFood(*bun);
  Step(Dish::kScanFrames + 1, kDt);        // a scan sees it still falling, high over the plate
  bun->Node().SetPosition({0, 0.85f, 0});  // then it lands
  EXPECT_NEAR(dish->TopYPosition(), 0.85f, 1e-5f);
}

TEST_F(DishTest, GrabbingAPreparedFoodLiftsTheTablePanelAbovePile) {
  Dish* dish = MakeDish({2, 0.5f, 0});
  auto panels = Detached("Panels");
  SceneNode& table = panels->CreateChild("Table");
  table.AddComponent<TransformStart>();
  PanelMoving* panel = &table.AddComponent<PanelMoving>();
  table.CreateChild("Rest").SetLocalPosition({0, 0.05f, 0});
  ControllerPanelsMoving* controller = &panels->AddComponent<ControllerPanelsMoving>();
  controller->panelMovingTable = panel;
  Wake(scene(), std::move(panels));
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {0.3f, 1, 0});
  target->Node().SetPosition({0, 0.3f, 0});
  gripPoint->ReadyToGrab(bun);
  gripPoint->SetState(State::Raise);
  bun->OnGrab(gripPoint->Node(), target, Vec3(0, 0.3f, 0));
  StepSeconds(0.6f, kDt);
  // The pile is empty, so its top is the dish's own height of 0.5. The panel therefore goes to
  // 0.7, and the rest point 0.05 above it takes the target from 0.3 to 0.75.
  EXPECT_NEAR(table.Position().y, dish->TopYPosition() + 0.2f, 1e-4f) << "the panel rises 0.2 above the pile";
  EXPECT_NEAR(target->Node().Position().y, dish->TopYPosition() + 0.2f + 0.05f, 1e-3f)
      << "the arm lifts the food to the raised table point";
}

TEST_F(DishTest, InAGroupOnlyTheLastCanBeTouchedAndEachGrabUncoversTheOneBefore) {
  auto group = Detached("Buns");
  GroupPreparedFoods* g = &group->AddComponent<GroupPreparedFoods>();
  std::vector<PreparedFoodObject*> buns;
  for (int i = 0; i < 3; ++i) {
    SceneNode& n = group->CreateChild("Bun");
    // Creation order and height agree, so the last bun is also the top one, at 0.2.
    n.SetLocalPosition({2, 0.1f * static_cast<float>(i), 0});
    n.AddComponent<RigidBody>().SetKinematic(true);
    n.AddComponent<BoxCollider>();
    buns.push_back(&n.AddComponent<PreparedFoodObject>());
  }
  Wake(scene(), std::move(group));
  auto enabled = [&](int i) { return buns[static_cast<std::size_t>(i)]->GetCollider()->Enabled(); };
  EXPECT_FALSE(enabled(0));
  EXPECT_FALSE(enabled(1));
  EXPECT_TRUE(enabled(2));
  // The removed bun leaves the list but keeps its collider on, while the new last one, index 1, is
  // switched on. Index 0 stays covered until another removal.
  g->RemoveFoodObject(*buns[2]);
  EXPECT_TRUE(enabled(1));
  EXPECT_TRUE(enabled(2)) << "the grabbed one keeps its collider";
  EXPECT_FALSE(enabled(0));
  EXPECT_EQ(g->FoodObjects().size(), 2u);
}

TEST_F(DishTest, TheMeshChangerSwapsTheLookWhenTheFoodLands) {
  Dish* dish = MakeDish({3, 0, 0});
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {3, 0.2f, 0});
  SceneNode& first = bun->Node().CreateChild("Raw");
  first.AddComponent<MeshFilter>();
  SceneNode& second = bun->Node().CreateChild("Done");
  second.AddComponent<MeshFilter>();
  // Added after both mesh children, since it hides the second one right away: no frame runs before
  // the checks.
  ChangerMesh& changer = bun->Node().AddComponent<ChangerMesh>();
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_FALSE(second.ActiveSelf());
  (void)changer;
  dish->AddFood(*bun);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_TRUE(second.ActiveSelf());
}

TEST_F(DishTest, ASliceIsGrabbedAtItsHigherEnd) {
  auto* slice = MakeFood<SliceFood>("Slice", {3, 0.5f, 0});
  slice->side = SliceFood::Side::Up;
  slice->distance = 0.1f;
  EXPECT_NEAR(Vec3::Distance(slice->GetPointGrab(), Vec3(3, 0.6f, 0)), 0, 1e-5f);
  // Turned over, the slice's own up end is at 0.4, so the opposite end at 0.6 has to be chosen.
  // The rotation point is the centre and does not change.
  slice->Node().SetRotation(Quat::Euler(180, 0, 0));
  EXPECT_NEAR(Vec3::Distance(slice->GetPointGrab(), Vec3(3, 0.6f, 0)), 0, 1e-5f) << "upside down, still the higher end";
  EXPECT_EQ(slice->GetPointRotation(), Vec3(3, 0.5f, 0));
}

// A tap over the dish while the target is still outside the release area drops nothing; the
// slice falls once the target stands inside it.
TEST_F(DishTest, AStackDropsItsSliceOnlyOnceTheTargetIsInTheReleaseArea) {
  StackPreparedFoodObject* stack = HoldStack(2);
  Dish* dish = DishUnderGripper();
  SceneNode* top = &stack->preparedFoods_.back()->Node();
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  stack->Interact();
  Step(10, kDt);
  EXPECT_EQ(gripPoint->state(), State::Release);
  EXPECT_EQ(stack->preparedFoods_.size(), 2u) << "the target moves and shows no release area";
  StepStill(2);
  ASSERT_EQ(stack->preparedFoods_.size(), 1u);
  EXPECT_EQ(top->Parent(), &dish->Node()) << "the top slice falls first, onto the dish";
  EXPECT_NEAR(top->Position().x, 0, 1e-5f) << "onto the pile's axis, though the stack hangs beside it";
  EXPECT_NEAR(top->Position().z, 0, 1e-5f);
  EXPECT_TRUE(recorder->completed.empty());
}

// A stack carried over a release point that is no part of a dish stays held: its slices
// would fall with nothing to land on and its stage would still end.
TEST_F(DishTest, AStackIsLetGoOnlyOverTheDish) {
  StackPreparedFoodObject* stack = HoldStack(2);
  PointRelease* pad = MakeRelease("Pad", {0, 0.92f, 0});
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::Raise);
  EXPECT_FALSE(gripPoint->CarriesObjectFor(*pad)) << "no release marker there";
  stack->Interact();
  StepStill(2);
  EXPECT_EQ(stack->preparedFoods_.size(), 2u);
  EXPECT_TRUE(recorder->completed.empty());
}

// Leaving the dish between two taps clears the food's `dish`, but the stack keeps the dish
// of its first drop: the next slice goes to that dish even when let go over another one.
TEST_F(DishTest, AStackKeepsTheDishOfItsFirstDropWhenTheGripperLeavesBetweenTaps) {
  StackPreparedFoodObject* stack = HoldStack(2);
  Dish* first = DishUnderGripper();
  SceneNode* bottom = &stack->preparedFoods_[0]->Node();
  SceneNode* top = &stack->preparedFoods_[1]->Node();
  stack->Interact();
  StepStill(2);
  EXPECT_EQ(top->Parent(), &first->Node());
  StepSeconds(StackPreparedFoodObject::kDropGap + 0.1f, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);

  first->Node().SetPosition({3, 0.8f, 0});
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::Raise);
  EXPECT_EQ(stack->dish(), nullptr);
  EXPECT_FALSE(target->IsMoveInArea) << "away from the dish the arm moves freely";

  Dish* second = DishUnderGripper();
  recorder->next = {Stage::PutTopBunOnPlate};  // the level moves on after the report
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(stack->dish(), second);
  stack->Interact();
  StepStill(2);
  EXPECT_EQ(bottom->Parent(), &first->Node()) << "the kept dish, not the one under the gripper";
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PutStackSalamiOnPlate});
}

}  // namespace
}  // namespace rg::test
