#include <algorithm>
#include <string>

#include "food/ControllerCutting.h"
#include "food/CuttingBoard.h"
#include "food/FoodRig.h"
#include "food/SliceFood.h"
#include "food/SliceableFoodObject.h"
#include "hand/ControllerHand.h"
#include "hand/ControllerSwipe.h"
#include "hand/Knife.h"
#include "platform/assets/Template.h"
#include "platform/render/Camera.h"
#include "utils/PhysicImpulse.h"

namespace rg::test {
namespace {

using State = GripPoint::State;
using FoodState = SliceableFoodObject::State;

// Turns the gripper a little after every frame's updates, as an arm at the end of its
// reach does while the approach aims it.
class WobblingArm : public Component {
 public:
  void LateUpdate() override { grip->SetRotation(Quat::AngleAxis(2.0f, Vec3::Up()) * grip->Rotation()); }
  SceneNode* grip = nullptr;
};

// A tomato held by the gripper over the board's release point, with a pre-cut copy of
// `pieces` slices in a row along x, registered for placing on the board.
class SlicingTest : public FoodRig {
 protected:
  // Slices lie 0.02 apart and the integer division centres odd counts: five pieces run from x =
  // -0.04 to 0.04, three from -0.02 to 0.02. An even count sits half a step off centre, so four
  // run from -0.04 to 0.02.
  static std::shared_ptr<Template> PreCut(int pieces) {
    auto root = std::make_unique<SceneNode>("TomatoCut");
    ControllerCutting& cutting = root->AddComponent<ControllerCutting>();
    for (int i = 0; i < pieces; ++i) {
      SceneNode& piece = root->CreateChild("Piece");
      piece.SetLocalPosition({0.02f * static_cast<float>(i - pieces / 2), 0, 0});
      piece.AddComponent<MeshFilter>().mesh.primitive = PrimitiveMesh::Cylinder;
      piece.AddComponent<MeshRenderer>();
      // A slice starts inert, being kinematic, frozen on every axis and without an enabled
      // collider, so the row keeps its shape until the cutting frees it.
      RigidBody& body = piece.AddComponent<RigidBody>();
      body.SetKinematic(true);
      body.SetConstraints(RigidbodyConstraints::FreezeAll);
      piece.AddComponent<BoxCollider>().SetSize({0.015f, 0.05f, 0.05f});
      piece.GetComponent<BoxCollider>()->SetEnabled(false);
      piece.AddComponent<SliceFood>();
      piece.AddComponent<PhysicImpulse>();
    }
    SceneNode& start = root->CreateChild("Start");
    start.SetLocalPosition({0, 0.1f, -0.1f});
    start.AddComponent<PointStartCutting>();
    SceneNode& top = root->CreateChild("Top");
    top.SetLocalPosition({0, 0.1f, 0});
    top.AddComponent<PointTopPositionCutting>();
    SceneNode& end0 = root->CreateChild("End0");
    end0.SetLocalPosition({-0.1f, 0, 0});
    SceneNode& end1 = root->CreateChild("End1");
    end1.SetLocalPosition({0.1f, 0, 0});
    // The two ends lie at x = -0.1 and 0.1, beyond the outermost slices of a five-piece row at
    // 0.04, so the whole row fits between them.
    cutting.pointForward = &end0;
    cutting.pointForward1 = &end1;
    return std::make_shared<Template>("templates/tomato_cut.json", std::move(root));
  }

  // The tomato is held, and let go on the board unless `letGo` is false.
  void SetUpTomato(int pieces, bool letGo = true) {
    auto b = Detached("Board");
    b->SetLocalPosition({0, 0.85f, 0});
    b->SetLayer(ProjectLayers::kPackObject);
    b->AddComponent<BoxCollider>().SetSize({0.5f, 0.05f, 0.5f});
    board = &b->AddComponent<CuttingBoardRelease>();
    Wake(scene(), std::move(b));
    auto n = Detached("Tomato");
    n->SetLocalPosition({0, 0.95f, 0});
    n->AddComponent<TransformStart>();
    RigidBody& body = n->AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    n->AddComponent<BoxCollider>().SetSize({0.08f, 0.08f, 0.08f});
    SceneNode& whole = n->CreateChild("Whole");
    whole.AddComponent<MeshFilter>().mesh.primitive = PrimitiveMesh::Sphere;
    whole.AddComponent<MeshRenderer>();
    whole.AddComponent<PointMesh>();
    n->CreateChild("Hint").AddComponent<PointHint>();
    tomato = &n->AddComponent<SliceableFoodObject>();
    tomato->slicedObjectPrefab = PreCut(pieces);
    Wake(scene(), std::move(n));
    auto k = Detached("Knife");
    knife = &k->AddComponent<Knife>();
    Wake(scene(), std::move(k));
    gripPoint->knife = knife;
    MakeRegistry([&](ControllerFoodObjects& r) { r.tomatoes = {tomato}; });
    registry->OnChangeStateLevel(Stage::PlaceTomatoOnBoard, true);
    gripPoint->OnChangeStateLevel(Stage::PlaceTomatoOnBoard, true);
    recorder->next = {Stage::SliceTomato, Stage::PutSliceTomatoOnPlate};
    Step(1, kDt);
    gripPoint->ReadyToGrab(tomato);
    gripPoint->SetState(State::Raise);
    tomato->OnGrab(gripPoint->Node(), target, target->Node().Position());
    StepSeconds(0.6f, kDt);  // the grab gives the target back after 0.5 s
    if (!letGo) return;
    gripPoint->SetCurrentPointRelease(board);
    gripPoint->SetState(State::Release);
  }

  // Steps frames of `dt` until the tomato has taken the knife and armed its strokes; returns
  // the seconds that took.
  float StepToStrokes(float dt = kDt) {
    float seconds = 0;
    for (; seconds < 4.0f && tomato->GetState() != FoodState::WaitSlicingFinish; seconds += dt) Step(1, dt);
    EXPECT_EQ(tomato->GetState(), FoodState::WaitSlicingFinish);
    return seconds;
  }

  PointRelease* board = nullptr;
  SliceableFoodObject* tomato = nullptr;
  Knife* knife = nullptr;
};

TEST_F(SlicingTest, FivePiecesTakeFourStrokesAndEachFreedSliceIsPushedOnce) {
  SetUpTomato(5);
  StepToStrokes();
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PlaceTomatoOnBoard});
  EXPECT_EQ(tomato->TaskForThisObject(), Stage::SliceTomato);
  EXPECT_EQ(gripPoint->state(), State::Release) << "the gripper holds on until the cutting ends";
  EXPECT_TRUE(target->body()->IsKinematic());
  ControllerCutting* cutting = tomato->Cutting();
  ASSERT_NE(cutting, nullptr);
  // Four cuts separate five pieces, so the count of strokes is one less than the count of slices.
  EXPECT_EQ(cutting->NumSlice(), 4);
  EXPECT_EQ(cutting->GetStateMove(), ControllerCutting::StateMove::LastToFirst) << "no camera: last to first";

  for (int stroke = 0; stroke < 4; ++stroke) {
    tomato->Touch();
    StepSeconds(0.35f, kDt);
    // Strokes one to three free one slice each and the fourth frees the last two at once, so the
    // impulse count runs 1, 2, 3, 5.
    EXPECT_EQ(log.Count("Impulse"), stroke < 3 ? stroke + 1 : 5) << "after stroke " << stroke + 1;
  }
  EXPECT_EQ(recorder->completed, (std::vector<Stage>{Stage::PlaceTomatoOnBoard, Stage::SliceTomato}));
  const auto* plating = registry->FoodsOf(Stage::PutSliceTomatoOnPlate);
  ASSERT_NE(plating, nullptr);
  EXPECT_EQ(plating->size(), 5u);
  // The whole tomato can no longer be picked up; its five slices take its place as movable food.
  EXPECT_EQ(tomato->movedState(), MovedState::Inactive);
  StepSeconds(0.5f, kDt);
  EXPECT_EQ(gripPoint->state(), State::None) << "the gripper is free to take the slices";
  EXPECT_FALSE(target->body()->IsKinematic());
  EXPECT_EQ(tomato->Node().Find("Whole"), nullptr) << "the whole tomato is gone";
  tomato->Touch();
  StepSeconds(0.35f, kDt);
  EXPECT_EQ(log.Count("Impulse"), 5) << "taps after the cutting do nothing";
}

// Over any other release point (the plate's) a whole food stays held: a tap there does
// nothing and the placing stage goes on; on the board it is let go as usual.
TEST_F(SlicingTest, AWholeFoodIsLetGoOnlyOnTheBoard) {
  SetUpTomato(5, false);
  MakeRelease("PlateRelease", {2, 1, 0});
  gripPoint->Node().SetPosition({2, 1, 0});
  Step(3, kDt);
  EXPECT_EQ(gripPoint->state(), State::Raise);
  tomato->Interact();
  Step(3, kDt);
  EXPECT_EQ(gripPoint->state(), State::Raise);
  EXPECT_EQ(tomato->GetState(), FoodState::Raise);
  EXPECT_TRUE(recorder->completed.empty());

  gripPoint->Node().SetPosition({0, 0.95f, 0});
  Step(3, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(gripPoint->CurrentPointRelease(), board);
  tomato->Interact();
  StepToStrokes();
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PlaceTomatoOnBoard});
}

// The aim never gets within a degree, but the target has arrived: the knife still comes.
TEST_F(SlicingTest, AnArmThatKeepsTurningTheGripperStillGetsTheKnife) {
  SetUpTomato(5);
  Node("Arm").AddComponent<WobblingArm>().grip = &gripPoint->Node();
  StepToStrokes();
  ControllerCutting* cutting = tomato->Cutting();
  const int first = cutting->CurrentSlice();
  tomato->Touch();
  EXPECT_EQ(cutting->CurrentSlice(), first - 1);
}

// The arm moves into cutting position at the same pace whatever the frame rate: the knife
// comes when it does at 60 frames a second (0.88 s), within about a frame of 1/20 s.
class SlicingFrameRateTest : public SlicingTest, public ::testing::WithParamInterface<int> {};

TEST_P(SlicingFrameRateTest, TheKnifeComesAsSoonAsAtSixtyFramesASecond) {
  SetUpTomato(5);
  EXPECT_NEAR(StepToStrokes(1.0f / static_cast<float>(GetParam())), 0.88f, 0.08f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, SlicingFrameRateTest, ::testing::Values(20, 60, 120),
                         [](const ::testing::TestParamInfo<int>& info) { return "fps" + std::to_string(info.param); });

// A slice that came to rest on the table beside the board, lower than the board, is out of
// the gripper's reach: it goes back onto the board, where it can be taken.
TEST_F(SlicingTest, ASliceThatLandsBesideTheBoardGoesBackOntoIt) {
  auto table = Detached("Table");
  table->SetLocalPosition({0, 0.7f, 0});
  table->AddComponent<BoxCollider>().SetSize({4, 0.1f, 4});
  Wake(scene(), std::move(table));
  SetUpTomato(5);
  StepToStrokes();
  for (int stroke = 0; stroke < 4; ++stroke) {
    tomato->Touch();
    StepSeconds(0.35f, kDt);
  }
  auto* slice = tomato->SlicedObject()->GetComponentInChildren<SliceFood>();
  ASSERT_NE(slice, nullptr);
  StepSeconds(2.0f, kDt);
  auto returns = [&] {
    const auto texts = log.Texts();
    return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
      return t == "'" + slice->Node().Path() + "' came to rest below its board; it goes back onto the board";
    });
  };
  ASSERT_EQ(returns(), 0) << "a slice on the board stays";
  slice->Node().SetPositionAndRotation({0.6f, 0.76f, 0}, Quat::Euler(0, 0, 90));  // on the table beside the board
  StepSeconds(3.0f, kDt);
  EXPECT_EQ(returns(), 1);
  const Vec3 at = slice->Node().Position();
  EXPECT_GT(at.y, 0.87f) << "on the board again";
  EXPECT_LE(std::abs(at.x), 0.26f);
  EXPECT_EQ(slice->movedState(), MovedState::Active);
}

TEST_F(SlicingTest, TwoQuickTapsMakeOneStrokeAndALaterTapTheNext) {
  SetUpTomato(5);
  StepToStrokes();
  ControllerCutting* cutting = tomato->Cutting();
  // Without a camera the strokes go from last to first, so the index counts down. The tap at 0.1 s
  // falls into the running stroke and changes nothing, while the one at 0.35 s takes the index to
  // first - 2.
  const int first = cutting->CurrentSlice();
  tomato->Touch();
  StepSeconds(0.1f, kDt);
  tomato->Touch();
  EXPECT_EQ(cutting->CurrentSlice(), first - 1);
  StepSeconds(0.25f, kDt);
  tomato->Touch();
  EXPECT_EQ(cutting->CurrentSlice(), first - 2);
}

TEST_F(SlicingTest, WhileTheKnifeIsOutAnInteractTapIsAStrokeAsATouchIs) {
  Node("Swipe").AddComponent<ControllerSwipe>();
  Node("Hand").AddComponent<ControllerHand>();
  SetUpTomato(5);
  StepToStrokes();
  ControllerCutting* cutting = tomato->Cutting();
  ASSERT_NE(ControllerHand::Interact(), nullptr);
  // Three taps arrive by alternating routes, 0.35 s apart so that none falls into the stroke
  // before it, and each lowers the index by one.
  const int first = cutting->CurrentSlice();
  ControllerHand::Interact()->Invoke();
  EXPECT_EQ(cutting->CurrentSlice(), first - 1);
  StepSeconds(0.35f, kDt);
  ControllerHand::Touch()->Invoke();
  EXPECT_EQ(cutting->CurrentSlice(), first - 2);
  StepSeconds(0.35f, kDt);
  ControllerHand::Interact()->Invoke();
  EXPECT_EQ(cutting->CurrentSlice(), first - 3);
}

TEST_F(SlicingTest, TheEndNearerTheCameraStartsTheStrokesFirstToLast) {
  // The tomato is cut as it was held: turned to its holding angle.
  const Vec3 right = Quat::Euler(90, 90, 0) * Vec3::Right();
  // The camera stands five units from the tomato along the axis its row takes when held, which
  // makes one end clearly the nearer. It is awake before the tomato is set up.
  auto cam = Detached("Camera");
  cam->SetLocalPosition(Vec3(0, 0.95f, 0) + right * 5.0f);
  cam->AddComponent<Camera>().isMain = true;
  Wake(scene(), std::move(cam));
  SetUpTomato(3);
  StepToStrokes();
  EXPECT_EQ(tomato->Cutting()->GetStateMove(), ControllerCutting::StateMove::FirstToLast);
  // In this direction the index starts at 0, and no stroke has been made yet.
  EXPECT_EQ(tomato->Cutting()->CurrentSlice(), 0);
}

}  // namespace
}  // namespace rg::test
