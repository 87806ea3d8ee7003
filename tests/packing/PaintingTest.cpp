/*
 * Checks the parts of the painting stage in small scenes built in code or from a few lines of
 * JSON: how a nozzle's distance to a wall sets the blob and the reach, how a held tape roll
 * travels along its seam, and how can and roll come into place. The fixtures bring the objects
 * into a known state; the tests then call them directly, in place of a player and a level, and
 * step the engine's clock. Many checks are about timing, so the length of each step matters. The
 * last tests load JSON and look for the place and the words of each error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "common/TransformStart.h"
#include "fixtures/EngineFixture.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/ContainerChangerStateLevel.h"
#include "level_flow/StageChannel.h"
#include "packing/ControllerPaint.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"
#include "packing/TapeStrip.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPaint.h"
#include "platform/render/MeshRenderer.h"

namespace rg::test {
namespace {

// A paint controller with its painting component, a nozzle and a wall whose near face lies
// at z = 1.5.
class ControllerPaintTest : public EngineFixture {
 protected:
  // Members are built in the order of their declaration, so painter must stand above paint, which
  // is added to it. The first Step comes once both painting components are on the node, so the
  // controller has them from its first frame on.
  ControllerPaintTest() {
    wall.SetPosition({0, 0, 2});
    wall.AddComponent<BoxCollider>();
    painter.AddComponent<MeshPaintSphere>();
    painter.AddComponent<MeshPaintRay>();
    paint.maxDistance = ControllerPaint::kMaxReach;
    Step();
    paint.SetPointStartRay(&nozzle);
  }
  SceneNode& wall = Node("wall");
  SceneNode& nozzle = Node("nozzle");
  SceneNode& painter = Node("painter");
  ControllerPaint& paint = painter.AddComponent<ControllerPaint>();
};

// The blob is five times the distance from nozzle to wall: at z = 1.4 the face at 1.5 is 0.1 away,
// which gives 0.5. The nozzle stays shown somewhat beyond the reach, and the cases at 0.29 and
// 0.31 close in on that limit from both sides. Past it the hidden nozzle's blob is still sized, 5
// * 0.31 = 1.55, but with no surface ahead the scale is not touched.
TEST_F(ControllerPaintTest, TheNozzleShowsOnlyNearASurfaceAndTheBlobGrowsWithTheDistance) {
  struct Case {
    const char* what;
    Vec3 nozzleAt;
    bool shown;
    float scale;  // expected blob scale; < 0: left as it was
  } cases[] = {
      {"a tenth of a unit away", {0, 0, 1.4f}, true, 0.5f},
      {"just inside the reach and its margin", {0, 0, 1.21f}, true, 5 * 0.29f},
      {"just past the margin", {0, 0, 1.19f}, false, 5 * 0.31f},
      {"pointing at nothing", {0, 5, 0}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a shown nozzle and a scale of 7, a size none of the distances gives,
    // so nothing carries over from the case before. A 7 found afterwards means that the scale was
    // not written.
    nozzle.SetActive(true);
    painter.GetComponent<MeshPaintSphere>()->scale = {7, 7, 7};
    nozzle.SetPosition(c.nozzleAt);
    Step();
    EXPECT_EQ(nozzle.ActiveSelf(), c.shown);
    const float expected = c.scale < 0 ? 7.0f : c.scale;
    EXPECT_NEAR(painter.GetComponent<MeshPaintSphere>()->scale.x, expected, 0.02f);
    // The blob follows the distance, but the reach handed to the painting ray stays the same in
    // every case, also while the nozzle is hidden.
    EXPECT_EQ(painter.GetComponent<MeshPaintRay>()->MaxRayDistance, ControllerPaint::kMaxReach);
  }
}

TEST_F(ControllerPaintTest, AReachSetBeyondItsRangeIsHeldToTheRange) {
  // Taken as it stands, a reach of 1 would show a nozzle half a unit away and make the ray 1 long.
  // The two checks catch a limit that is applied to only one of these uses.
  paint.maxDistance = 1.0f;
  nozzle.SetPosition({0, 0, 1.0f});  // half a unit away: past the longest reach and its margin
  Step();
  EXPECT_FALSE(nozzle.ActiveSelf());
  EXPECT_EQ(painter.GetComponent<MeshPaintRay>()->MaxRayDistance, ControllerPaint::kMaxReach);
}

// Moves its node in the late update, as the gripper turns a raised can.
class LateMover : public Component {
 public:
  // Setting armed buys one move: the next late update puts the node at the target and clears the
  // flag, so later frames leave it where it is.
  void LateUpdate() override {
    if (armed) Node().SetPosition(to);
    armed = false;
  }
  Vec3 to;
  bool armed = false;
};

// A nozzle swung from far off to close by within one frame (in the late update, where the
// gripper moves it) paints a blob sized for where it is, not for where it was before.
TEST_F(ControllerPaintTest, TheBlobIsSizedForTheNozzleItPaintsFrom) {
  wall.AddComponent<MeshFilter>().mesh = {PrimitiveMesh::Cube, {}};
  MeshRenderer& renderer = wall.AddComponent<MeshRenderer>();
  renderer.sharedMaterials = {Material::Create("white")};
  paint.SetColor({1, 0, 0, 1});
  paint.SetIsPaint(true);
  nozzle.SetPosition({0, 0, 1.25f});  // 0.25 away: shown, out of reach, a blob of 1.25
  Step();
  // The paint stays null until a first blob lands. Painting is on here, but 0.25 is more than the
  // longest reach of 0.1, so this frame leaves nothing.
  EXPECT_EQ(renderer.paint, nullptr);
  LateMover& mover = nozzle.AddComponent<LateMover>();
  mover.to = {0, 0, 1.45f};  // 0.05 away: a blob of 0.25
  mover.armed = true;
  Step();
  ASSERT_NE(renderer.paint, nullptr);
  // Samples are taken in the wall's own space: its node is at z = 2, so -0.5 is the near face at
  // 1.5. The second point lies 0.57 from the middle, where a blob 1.25 across would cover it with
  // its radius of 0.625, while one 0.25 across ends at 0.125.
  EXPECT_GT(renderer.paint->Sample({0, 0, -0.5f}).a, 0.9f);
  EXPECT_EQ(renderer.paint->Sample({0.4f, 0.4f, -0.5f}).a, 0.0f) << "no blob the size of last frame's distance";
}

// No Step runs between the setters and the checks, so the values must be handed on at once. The
// nozzle was already passed in by the fixture's constructor.
TEST_F(ControllerPaintTest, ItsPropertiesDriveThePaintingComponent) {
  paint.SetColor({0, 1, 0, 1});
  paint.SetIsPaint(true);
  EXPECT_EQ(painter.GetComponent<MeshPaintSphere>()->color.g, 1.0f);
  EXPECT_TRUE(painter.GetComponent<MeshPaintRay>()->IsPaint);
  EXPECT_EQ(painter.GetComponent<MeshPaintRay>()->PointStartRay.get(), &nozzle);
}

// A tape roll held by a gripper, with the seam from (1, 0, 0) to (3, 0, 0).
class ScotchTest : public EngineFixture {
 protected:
  // Brings the roll into the held state from which the tests start. The grab moves the target for
  // a while, and without the wait at the end that move would mix with the positions measured
  // later.
  ScotchTest() {
    roll.AddComponent<TransformStart>();
    scotch.pointTargetInStart = &seamStart;
    scotch.pointTargetScotching = &seamEnd;
    scotch.rotationTargetInStart = &attitude;
    seamStart.SetPosition({1, 0, 0});
    seamEnd.SetPosition({3, 0, 0});
    attitude.SetRotation(Quat::Euler(0, 90, 0));
    // The end of the draw calls this method by its name, as level data does, so a test that
    // expects the report registers the types first.
    scotch.onScotchingEnd.push_back({&changer, "StageComplete"});
    Step();
    grip.ReadyToGrab(&scotch);
    scotch.TryStartGrab(grip, &target, nullptr);
    scotch.OnGrab(gripNode, &target, target.Node().Position());
    StepSeconds(0.6f);  // the grab's own move of the target is over
  }
  SceneNode& gripNode = Node("grip");
  GripPoint& grip = gripNode.AddComponent<GripPoint>();
  SceneNode& targetNode = Node("target");
  Target& target = targetNode.AddComponent<Target>();
  SceneNode& roll = Node("roll");
  ScotchObject& scotch = roll.AddComponent<ScotchObject>();
  SceneNode& seamStart = Node("seamStart");
  SceneNode& seamEnd = Node("seamEnd");
  SceneNode& attitude = Node("attitude");
  ChangerStateLevel& changer = Node("reporter").AddComponent<ChangerStateLevel>();
};

// The tap starts two moves, one after the other: an approach of 0.5 s to the seam's start, during
// which the state is still None, and then the draw of 0.9 s. The single Step between them is the
// frame in which the state changes, and the draw's time is counted from there.
TEST_F(ScotchTest, TheTapeIsDrawnFromTheSeamsStartToItsEndIn0_9Seconds) {
  using State = ScotchObject::ScotchingState;
  grip.SetState(GripPointState::ReadyToRelease);  // in the start volume: the gripper keeps still
  scotch.TryStartRelease(grip, &target, GripPointState::ReadyToRelease, nullptr);
  scotch.Interact();  // the release tap
  EXPECT_EQ(scotch.scotchingState(), State::None) << "approaching the seam's start";
  StepSeconds(0.5f);
  EXPECT_NEAR(Vec3::Distance(targetNode.Position(), {1, 0, 0}), 0, 0.01f);
  EXPECT_LT(Quat::Angle(gripNode.Rotation(), attitude.Rotation()), 0.5f);
  Step();
  EXPECT_EQ(scotch.scotchingState(), State::Scotching);
  StepSeconds(0.45f);
  // An even draw would be at x = 2 after half the time. The bounds of 2.2 and 2.8 accept only one
  // that runs ahead of that and still has some way to go to 3.
  EXPECT_GT(targetNode.Position().x, 2.2f) << "half the time: most of the way (eased out)";
  EXPECT_LT(targetNode.Position().x, 2.8f) << "still drawing";
  StepSeconds(0.45f);
  EXPECT_NEAR(targetNode.Position().x, 3, 0.001f) << "at the seam's end after 0.9 s";
  EXPECT_EQ(scotch.scotchingState(), State::Scotching) << "final";

  // A second release tap does nothing.
  scotch.TryStartRelease(grip, &target, GripPointState::ReadyToRelease, nullptr);
  // The wait of 0.6 s is longer than the approach, so a draw that started over would by then have
  // taken the target back to about x = 1.
  scotch.Interact();
  StepSeconds(0.6f);
  EXPECT_NEAR(targetNode.Position().x, 3, 0.001f);
}

// The draw has two effects here: its progress stretches the strip, and its end calls changer,
// which passes the stage on to container and to the stage channel. The strip is measured by its
// own length of 0.26, not by the 2 units the roll travels, so progress alone ties the two
// together.
TEST_F(ScotchTest, TheDrawLaysTheTapeAlongTheSeamAndReportsTheStageWhenItEnds) {
  app::RegisterAllTypes();  // the level-data calls' methods
  SceneNode& tapeNode = Node("tape");
  SceneNode& visual = Node("strip");
  visual.SetParent(&tapeNode, false);
  visual.SetLocalScale({0.03f, 0.002f, 0.001f});
  visual.SetActive(false);
  TapeStrip& tape = tapeNode.AddComponent<TapeStrip>();
  tape.roll = &scotch;
  tape.strip = &visual;
  tape.length = 0.26f;
  ContainerChangerStateLevel& container = Node("level").AddComponent<ContainerChangerStateLevel>();
  changer.AddListener(&container);
  int reports = 0;
  container.AddChangeStageListener([&] { ++reports; });
  // The report goes the way of every stage report: the event log, the stage-done sound and
  // the burst hear of it, naming the reporter.
  std::vector<std::string> heard;
  // The handler writes to a local vector, so its token is kept to remove it again before that
  // vector goes out of scope.
  const ActionToken hearing = StageChannel::Of(engine()).onStageComplete +=
      [&](SceneNode& by) { heard.push_back(by.Name()); };

  grip.SetState(GripPointState::ReadyToRelease);
  scotch.TryStartRelease(grip, &target, GripPointState::ReadyToRelease, nullptr);
  scotch.Interact();
  StepSeconds(0.5f);
  EXPECT_FALSE(visual.ActiveSelf()) << "no tape before the draw";
  Step();  // the draw starts
  StepSeconds(0.45f);
  EXPECT_TRUE(visual.ActiveSelf());
  EXPECT_GT(tape.Progress(), 0.5f);
  EXPECT_LT(tape.Progress(), 0.95f);
  // At a progress of 0.75, for example, the strip is 0.26 * 0.75 = 0.195 long and its centre sits
  // at 0.0975. A scaled node grows to both sides, so moving the centre by half the length is what
  // keeps one end at the seam's start.
  EXPECT_NEAR(visual.LocalScale().z, 0.26f * tape.Progress(), 1e-5f) << "as long as the roll has come";
  EXPECT_NEAR(visual.LocalPosition().z, visual.LocalScale().z / 2, 1e-5f) << "from the seam's start";
  EXPECT_EQ(reports, 0) << "still drawing";
  StepSeconds(0.45f);
  EXPECT_EQ(tape.Progress(), 1.0f);
  EXPECT_NEAR(visual.LocalScale().z, 0.26f, 1e-5f) << "the whole seam";
  EXPECT_EQ(reports, 1) << "the end of the draw reports the stage once";
  EXPECT_EQ(heard, std::vector<std::string>{"reporter"});
  // The roll's state stays at Scotching after the draw, so a report tied to the state instead of
  // to the moment the draw ends would be repeated during this second.
  StepSeconds(1.0f);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(heard.size(), 1u);
  StageChannel::Of(engine()).onStageComplete -= hearing;
  EXPECT_NEAR(visual.LocalScale().z, 0.26f, 1e-5f) << "the tape stays";
}

TEST_F(ScotchTest, AnyStageButPaintingPutsTheRollBackAboveItsPlaceAtOnce) {
  // The painting stage first brings the roll down, so that there is something to undo. No Step
  // follows the ClosingBox call, so the jump to 5 above the place at the origin must happen inside
  // it. The scale of 2 differs from the default, so a reset would show.
  scotch.OnChangeStateLevel(ControllerScene::Stage::PaintingBox, false);
  StepSeconds(1);
  roll.SetLocalScale({2, 2, 2});
  scotch.OnChangeStateLevel(ControllerScene::Stage::ClosingBox, false);
  EXPECT_NEAR(roll.Position().y, 5, 1e-4f);
  EXPECT_EQ(roll.LocalScale().x, 2.0f) << "the scale is kept";
}

// A can and a roll, each waiting above its place at the origin.
constexpr const char* kGlideScene = R"({"nodes": [
  {"name": "Can", "components": [{"type": "TransformStart"}, {"type": "SprayObject", "pointSpray": "@nozzle"}],
   "children": [{"id": "nozzle", "name": "Nozzle"}]},
  {"name": "Roll", "components": [{"type": "TransformStart"}, {"type": "ScotchObject", "pointTargetInStart": "@seam",
     "pointTargetScotching": "@seam", "rotationTargetInStart": "@seam"}]},
  {"id": "seam", "name": "Seam"}]})";

class GlideTest : public EngineFixture {};

TEST_F(GlideTest, TheCanAndTheRollGlideIntoPlaceAtTheSamePaceAtAnyFrameRate) {
  for (float dt : {1 / 20.0f, 1 / 30.0f, 1 / 60.0f, 1 / 120.0f}) {
    SCOPED_TRACE(::testing::Message() << "dt " << dt);
    const auto errors = LoadSceneJson(kGlideScene);
    ASSERT_TRUE(errors.empty()) << errors[0];
    // The first frame lifts both objects to the hidden height; only then does the stage change
    // start the glide.
    Step(1, dt);
    for (const char* name : {"Can", "Roll"}) {
      SceneNode& node = *scene().Find(name);
      ASSERT_NEAR(node.Position().y, ScotchObject::kHiddenHeight, 1e-4f) << name;
      // Looking both up by their shared base lets one loop serve can and roll. The cast asks the
      // object itself for its listener interface and would give null if it had none.
      dynamic_cast<IChangeStateLevelListener*>(node.GetComponent<MovedObject>())
          ->OnChangeStateLevel(ControllerScene::Stage::PaintingBox, false);
    }
    StepSeconds(0.3f, dt);
    // At 60 fps a fifth of the way each frame: 0.8^18 of the height is left after 0.3 s.
    const float left = 5.0f * std::pow(0.8f, 18.0f);
    // A plain fifth per frame would fail here: at 20 fps six frames would leave 5 * 0.8^6 = 1.31,
    // at 120 fps 36 frames would leave 0.002, against the 0.09 expected at every rate.
    for (const char* name : {"Can", "Roll"}) EXPECT_NEAR(scene().Find(name)->Position().y, left, 0.01f) << name;
  }
}

class PaintingLoadTest : public EngineFixture {
 protected:
  void SetUp() override { app::RegisterAllTypes(); }
  // Joins the load errors, one to a line; an empty result means that the text loaded without any.
  std::string Errors(const char* json) {
    std::string all;
    for (const auto& e : LoadSceneJson(json)) all += e + "\n";
    return all;
  }
};

TEST_F(PaintingLoadTest, AControllerWithoutAReachLoadsWithOneInsideTheRange) {
  const char* json = R"({"nodes": [{"id": "aim", "name": "Aim"}, {"name": "Paint", "components": [
      {"type": "MeshPaintSphere"}, {"type": "MeshPaintRay"}, {"type": "ControllerPaint", "pointTargetRay": "@aim"}]}]})";
  EXPECT_EQ(Errors(json), "");
  const ControllerPaint paint;
  EXPECT_GE(paint.maxDistance, ControllerPaint::kMinReach);
  EXPECT_LE(paint.maxDistance, ControllerPaint::kMaxReach);
}

TEST_F(PaintingLoadTest, MissingPartsAreLoadErrorsNamingTheFileAndField) {
  struct Case {
    const char* what;
    const char* json;
    // The source's name, <json> for text given in memory, followed by the path to the field. Where
    // a whole component is missing beside this one, there is no field to point at and the path
    // stops at the component.
    const char* place;
    const char* words;
  } cases[] = {
      {"a can without a nozzle", R"({"nodes": [{"name": "Can", "components": [{"type": "SprayObject"}]}]})",
       "<json>: /nodes/0/components/0/pointSpray", "nozzle"},
      {"a paint controller without its painting component",
       R"({"nodes": [{"id": "aim", "name": "Aim"}, {"name": "Paint",
           "components": [{"type": "ControllerPaint", "pointTargetRay": "@aim"}]}]})",
       "<json>: /nodes/1/components/0", "MeshPaintRay"},
      {"a paint controller with its painting component but no aim point",
       R"({"nodes": [{"name": "Paint", "components": [{"type": "MeshPaintSphere"}, {"type": "MeshPaintRay"},
           {"type": "ControllerPaint"}]}]})",
       "<json>: /nodes/0/components/2/pointTargetRay", "aim point"},
      {"a share of paint to tape above the whole box",
       R"({"nodes": [{"id": "aim", "name": "Aim"}, {"name": "Paint", "components": [{"type": "MeshPaintSphere"},
           {"type": "MeshPaintRay"}, {"type": "ControllerPaint", "pointTargetRay": "@aim", "coverageToTape": 1.5}]}]})",
       "<json>: /nodes/1/components/2/coverageToTape", "from 0 to 1, got 1.5"},
      {"a paint reach so long that the paint sphere covers the table",
       R"({"nodes": [{"id": "aim", "name": "Aim"}, {"name": "Paint", "components": [{"type": "MeshPaintSphere"},
           {"type": "MeshPaintRay"}, {"type": "ControllerPaint", "pointTargetRay": "@aim", "maxDistance": 1.0}]}]})",
       "<json>: /nodes/1/components/2/maxDistance", "from 0.01 to 0.1, got 1"},
      {"a tape roll without its seam points",
       R"({"nodes": [{"name": "Roll", "components": [{"type": "ScotchObject"}]}]})", "<json>: /nodes/0/components/0",
       "seam points"},
      {"a tape strip without its roll", R"({"nodes": [{"name": "Tape", "components": [{"type": "TapeStrip"}]}]})",
       "<json>: /nodes/0/components/0/roll", "roll"},
  };
  // Place and words are searched for separately in the joined errors, so a case still passes when
  // the loader reports more than one fault.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string errors = Errors(c.json);
    EXPECT_NE(errors.find(c.place), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.words), std::string::npos) << errors;
  }
}

}  // namespace
}  // namespace rg::test
