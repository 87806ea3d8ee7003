#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/RecordedHaptics.h"
#include "food/Dish.h"
#include "food/GratingGripperCase.h"
#include "food/GratingRig.h"
#include "food/PathList.h"
#include "food/PointReleaseCheese.h"
#include "hand/Target.h"
#include "level_flow/StageChannel.h"
#include "movable/PointRelease.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "ui/InteractButtonView.h"

namespace rg::test {
namespace {

using BlockState = GratedFoodObject::State;
using Stage = ControllerScene::Stage;

// A stroke takes 0.6 s from the tap until the next tap counts.
constexpr double kStroke = 0.6;
// The slices of the shipped block stand 0.014 apart.
constexpr float kSpacing = 0.014f;

class GratingTest : public GratingRig {
 protected:
  void SetUp() override {
    token_ = StageChannel::Of(engine()).onStageEntered += [this](Stage stage) { stages.push_back(stage); };
    ASSERT_EQ(Load(), std::vector<std::string>{});
    ASSERT_TRUE(block && grip);
  }
  void TearDown() override { StageChannel::Of(engine()).onStageEntered -= token_; }

  PointReleaseCheese* Release() { return scene().FindFirstObjectOfType<PointReleaseCheese>(); }
  Vec3 PathPoint(int i) { return scene().Find("Plate/Grating/GraterPath")->Child(i)->Position(); }

  std::vector<Stage> stages;

 private:
  ActionToken token_ = 0;
};

// A block of five slices: four strokes of twenty shreds, each taking off the last slice and
// moving the grater to the next point of its path; the fifth tap finishes the grating and,
// with the stick let go, the block is released, reports GrateCheese once and is gone.
TEST_F(GratingTest, AFiveSliceBlockGratesInFourStrokesAndCompletesAtTheFifthTap) {
  const RecordedHaptics haptics;
  ASSERT_TRUE(BringBlockToTheGrater());
  EXPECT_EQ(grip->state(), GripPoint::State::Raise) << "the gripper keeps holding the block";
  EXPECT_FLOAT_EQ(scene().Find("Plate/Grating/CheeseRelease/GraterSize/Grater")->LocalScale().x, 1.0f);
  Target* target = grip->GetTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Node().Parent(), &Release()->Node()) << "the target rides on the release point";

  for (int stroke = 1; stroke <= 4; ++stroke) {
    SCOPED_TRACE("stroke " + std::to_string(stroke));
    Touch();
    StepFor(0.1);
    Touch();  // during the stroke: ignored
    StepFor(kStroke);
    EXPECT_EQ(log.Count("Touch"), stroke);
    EXPECT_EQ(Shreds(), 20 * stroke);
    EXPECT_EQ(block->Controller()->Slices().size(), static_cast<std::size_t>(5 - stroke));
    EXPECT_NEAR(block->Controller()->OffsetX(), kSpacing * static_cast<float>(stroke), 1e-4f);
    // The path is walked from its first point on; the target stands beside it by the shift.
    const Vec3 point = PathPoint(stroke - 1);
    EXPECT_LT(Vec3::Distance(Release()->Node().Position(), point), 1e-4f);
    EXPECT_LT(Vec3::Distance(target->Node().Position(), point + Vec3(block->Controller()->OffsetX(), 0, 0)), 1e-3f);
  }
  EXPECT_EQ(block->Node().GetComponentsInChildren<MeshRenderer>().size(), 1u) << "four slices rubbed off";
  EXPECT_GE(haptics.LightImpacts(), 4) << "a light vibration at every down-stroke";

  const Ref<GratedFoodObject> held(block);
  Touch();
  StepFor(0.45);
  EXPECT_EQ(log.Count("Touch"), 5);
  EXPECT_EQ(log.Count("Complete"), 1);
  EXPECT_EQ(Shreds(), 80) << "the last tap makes no shreds";
  Touch();  // after the end: ignored
  StepFor(0.7);
  EXPECT_EQ(log.Count("Touch"), 5);
  EXPECT_FALSE(held) << "the block shrank away and was destroyed";
  EXPECT_NEAR(scene().Find("Plate/Grating/CheeseRelease/GraterSize/Grater")->LocalScale().x, 0.0f, 1e-5f);
  EXPECT_FALSE(target->body()->IsKinematic()) << "the arm is given back";
  EXPECT_EQ(std::count(stages.begin(), stages.end(), Stage::Finish), 1);
}

// The interact button says "grate" over the grater and its tap is a stroke, as a touch of the
// swipe area is; a tap that reaches both in one frame is still one stroke, and the gripper
// keeps the block. The button is bright only while a tap would stroke.
TEST_F(GratingTest, AnInteractTapIsAStrokeAsATouchIsAndTheButtonSaysSo) {
  auto situation = [this] { return InteractButtonView::Of(*grip); };
  StepFor(1.0);  // the level enters GrateCheese
  ASSERT_TRUE(BringBlockToTheGrater());
  EXPECT_EQ(InteractButtonView::KeyFor(situation()), "hud.grate");
  EXPECT_TRUE(situation().armed);

  Input::Queue().TapButton(Input::kInteract);
  Step(2);
  EXPECT_EQ(log.Count("Touch"), 1) << "the interact tap made a stroke";
  EXPECT_FALSE(situation().armed) << "during the stroke a tap does nothing";
  EXPECT_EQ(InteractButtonView::KeyFor(situation()), "hud.grate");
  StepFor(kStroke);
  EXPECT_EQ(Shreds(), 20);
  EXPECT_EQ(block->Controller()->Slices().size(), 4u);
  EXPECT_TRUE(situation().armed);

  Input::Queue().TapButton(Input::kInteract);
  Input::Queue().TapButton(Input::kSwipe);
  Step(2);
  StepFor(kStroke);
  EXPECT_EQ(log.Count("Touch"), 2) << "one stroke for the tap that reached both";
  EXPECT_EQ(Shreds(), 40);
  EXPECT_EQ(block->Controller()->Slices().size(), 3u);
  EXPECT_EQ(grip->state(), GripPoint::State::Raise) << "no tap lets the block go";
  EXPECT_EQ(grip->CurrentObject(), block);
}

// The dish's release point is marked while the block is carried to it (ReleaseMarkersTest),
// no longer once the grating has begun there.
TEST_F(GratingTest, OnceGratingHasBegunTheDishIsNoLongerMarked) {
  ASSERT_TRUE(BringBlockToTheGrater());
  EXPECT_FALSE(grip->CarriesObjectFor(*scene().Find("Plate/PlateRelease")->GetComponent<PointRelease>()));
}

// Shreds fall as children of the dish and a second after they appear are frozen in place
// without a collider.
TEST_F(GratingTest, ShredsLandOnTheDishAndFreezeASecondLater) {
  ASSERT_TRUE(BringBlockToTheGrater());
  Touch();
  StepFor(0.5);
  std::vector<GratedObject*> shreds = scene().FindObjectsOfType<GratedObject>();
  ASSERT_EQ(shreds.size(), 20u);
  const SceneNode& plate = *scene().Find("Plate");
  for (GratedObject* shred : shreds) {
    EXPECT_EQ(shred->Node().Parent(), &plate);
    EXPECT_FALSE(shred->Rigidbody()->IsKinematic());
    EXPECT_NE(shred->Node().GetComponent<Collider>(), nullptr);
  }
  StepFor(1.0);
  // The plate's surface is 0.01 thick: a shred falling faster than that per physics step
  // would pass through it and lie hidden under the plate's face.
  const Vec3 centre = plate.Position();
  for (GratedObject* shred : scene().FindObjectsOfType<GratedObject>()) {
    const Vec3 at = shred->Node().Position();
    EXPECT_TRUE(shred->Rigidbody()->IsKinematic());
    EXPECT_EQ(shred->Node().GetComponent<Collider>(), nullptr);
    EXPECT_LT(at.y, centre.y + 0.05f) << "fell onto the plate";
    EXPECT_GT(at.y, centre.y + 0.01f) << "lies on the plate's surface, not under it";
    EXPECT_LT(Vec3::Distance(Vec3(at.x, 0, at.z), Vec3(centre.x, 0, centre.z)), 0.135f) << "on the plate";
  }
}

// While the player still holds the stick the finished block is not let go.
TEST_F(GratingTest, TheReleaseWaitsUntilTheStickIsLetGo) {
  ASSERT_TRUE(BringBlockToTheGrater());
  for (int tap = 0; tap < 4; ++tap) {
    Touch();
    StepFor(kStroke + 0.05);
  }
  Input::Queue().SetAxis(Input::kStick, Vec2(0.6f, 0.0f));
  Touch();
  StepFor(1.0);
  EXPECT_TRUE(block->IsGrateComplete());
  EXPECT_EQ(log.Count("Complete"), 0);
  EXPECT_EQ(block->GetState(), BlockState::WaitGrateFinish);
  Input::Queue().ReleaseAxis(Input::kStick);
  Step(3);
  EXPECT_EQ(log.Count("Complete"), 1);
}

// A new entry into the dish while grating (the gripper may cross its volume's edge) keeps the
// grating where it is.
TEST_F(GratingTest, EnteringTheDishAgainDoesNotRestartIt) {
  ASSERT_TRUE(BringBlockToTheGrater());
  Touch();
  StepFor(kStroke + 0.05);
  const auto* controller = block->Controller();
  const Vec3 point = Release()->Node().Position();
  Dish* dish = scene().FindFirstObjectOfType<Dish>();
  block->StartGrate(*grip, grip->GetTarget(), *dish, dish->Node());
  GratingGripperCase().OnEnter(*grip, dish->Node());
  Step(2);
  EXPECT_EQ(block->GetState(), BlockState::WaitGrateFinish);
  EXPECT_EQ(block->Controller(), controller);
  EXPECT_EQ(Release()->Node().Position(), point);
  EXPECT_EQ(block->Controller()->Slices().size(), 4u);
}

// Only a block held in the gripper grates, and the block is let go by nothing but the end of
// its grating: not at a release point, where it would report GrateCheese ungrated.
TEST_F(GratingTest, OnlyAHeldBlockGratesAndNoReleasePointTakesIt) {
  Dish* dish = scene().FindFirstObjectOfType<Dish>();
  PointRelease* plateRelease = scene().Find("Plate/PlateRelease")->GetComponent<PointRelease>();
  StepFor(1.0);  // the level enters GrateCheese
  grip->ReadyToGrab(block);
  ASSERT_EQ(grip->state(), GripPoint::State::ReadyToGrab);
  GratingGripperCase grating;
  EXPECT_TRUE(grating.OnEnter(*grip, dish->Node()));
  EXPECT_EQ(block->GetState(), BlockState::None) << "offered beside the dish, not held";
  EXPECT_TRUE(grating.RefusesRelease(*grip, *block, *plateRelease));
  EXPECT_FALSE(grating.OnEnter(*grip, *scene().Find("Foods"))) << "not a dish";
}

// A block of one slice finishes at its first tap without a stroke.
TEST_F(GratingTest, ABlockOfOneSliceCompletesAtTheFirstTapWithoutShreds) {
  std::string text = LevelText();
  const std::string instance = R"("template": "templates/cheese_block.json",)";
  text.replace(text.find(instance), instance.size(),
               std::string(instance) + R"( "overrides": {"Slice1": {"active": false}, "Slice2": {"active": false},
                  "Slice3": {"active": false}, "Slice4": {"active": false}},)");
  ASSERT_EQ(Load(text), std::vector<std::string>{});
  ASSERT_EQ(block->Slices().size(), 1u);
  ASSERT_TRUE(BringBlockToTheGrater());
  Touch();
  StepFor(kStroke);
  EXPECT_EQ(log.Count("Complete"), 1);
  EXPECT_EQ(Shreds(), 0);
  EXPECT_EQ(std::count(stages.begin(), stages.end(), Stage::Finish), 1);
}

class PathListTest : public EngineFixture {};

// The path is walked cyclically from its first point; a release point without a path or
// points (refused when a level loads) stays where it is.
TEST_F(PathListTest, ThePathIsWalkedCyclicallyAndWithoutPointsTheReleasePointStays) {
  SceneNode& root = Node("Path");
  auto& list = root.AddComponent<PathList>();
  for (int i = 0; i < 3; ++i) {
    SceneNode& point = Node("P" + std::to_string(i), &root);
    point.SetPosition(Vec3(static_cast<float>(i), 0, 0));
    list.path.emplace_back(&point);
  }
  SceneNode& releaseNode = Node("Release");
  releaseNode.SetPosition(Vec3(0, 2, 0));
  auto& release = releaseNode.AddComponent<PointReleaseCheese>();
  EXPECT_EQ(release.GetNextPosition(), Vec3(0, 2, 0)) << "no path";
  release.pathList = &list;
  std::vector<float> xs;
  for (int i = 0; i < 7; ++i) xs.push_back(release.GetNextPosition().x);
  EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 0, 1, 2, 0}));
  list.path.clear();
  EXPECT_EQ(list.GetNextPoint(), nullptr);
  EXPECT_EQ(release.GetNextPosition(), Vec3(0, 2, 0)) << "a path without points";
}

class GratingLoadTest : public EngineFixture {};

// Each fault of a grating set-up is a load error naming the file and the field.
TEST_F(GratingLoadTest, FaultsOfTheGraterAndTheBlockAreLoadErrorsNamingTheField) {
  const std::string path = R"({"id": "path", "name": "Path", "components": [{"type": "PathList", "path": ["@p"]}],
                               "children": [{"id": "p", "name": "P"}]})";
  const std::string grater = R"("children": [{"name": "Grater", "components": [{"type": "MeshFilter", "mesh": "cube"},
                                 {"type": "MeshRenderer", "materials": ["materials/grater_metal.json"]}]}])";
  struct Case {
    const char* name;
    std::string nodes;
    const char* field;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a path with no points", R"({"name": "Path", "components": [{"type": "PathList", "path": []}]})",
       "/nodes/0/components/0/path", "at least one point"},
      {"a path left out", R"({"name": "Path", "components": [{"type": "PathList"}]})", "/nodes/0/components/0/path",
       "at least one point"},
      {"a release point without its path",
       R"({"name": "Release", "components": [{"type": "PointReleaseCheese"}], )" + grater + "}",
       "/nodes/0/components/0/pathList", "needs the path"},
      {"a release point without the grater",
       path + R"(, {"name": "Release", "components": [{"type": "PointReleaseCheese", "pathList": "@path:PathList"}]})",
       "/nodes/1/components/0/pathList", "needs the grater"},
      {"a block without shreds",
       R"({"name": "Block", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "GratedFoodObject"}]})",
       "/nodes/0/components/2/gratedCheese", "at least one shred template"},
      {"a block whose shred is no shred",
       R"({"name": "Block", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"},
           {"type": "GratedFoodObject", "gratedCheese": ["templates/cheese_shred.json", "templates/cutlet.json"]}]})",
       "/nodes/0/components/2/gratedCheese", "shred template 1 (templates/cutlet.json) needs a GratedObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> errors = LoadSceneJson(R"({"nodes": [)" + c.nodes + "]}");
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error") : errors[0]);
    EXPECT_NE(errors[0].find("<json>"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
  EXPECT_EQ(LoadSceneJson(
                R"({"nodes": [{"template": "templates/grater.json"}, {"template": "templates/cheese_block.json"}]})"),
            std::vector<std::string>{})
      << "the shipped templates load";
}

}  // namespace
}  // namespace rg::test
