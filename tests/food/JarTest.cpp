/*
 * Drives a seasoning jar through its pour over a dish, its return to its place and the fate of its
 * seeds, then checks the load errors of faulty jar data. The fixture builds the dish and the jar
 * from nodes, lists the jar in the registry and sets the pouring stage. The tests then move the
 * on-screen stick and call the gripper's trigger callbacks themselves, stepping time in between so
 * that stick input, glides and physics take effect. Completions arrive in the recorder shared
 * through the rig. The load tests need none of this and only feed JSON to the loader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/RecordedHaptics.h"
#include "food/Dish.h"
#include "food/FoodRig.h"
#include "food/JarPlace.h"
#include "food/JarSeasonings.h"
#include "food/ParticleFromJar.h"
#include "food/PreparedFoodObject.h"
#include "hand/ControllerHand.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Template.h"
#include "platform/widgets/Joystick.h"

namespace rg::test {
namespace {

using State = GripPoint::State;

// The gripper rig with an on-screen stick, a dish whose pour point stands 0.3 above the
// gripper's start, and the jar in its place beside it, registered for `PourSeeds`.
class JarTest : public FoodRig {
 protected:
  JarTest() {
    auto stickNode = Detached("Stick");
    stick = &stickNode->AddComponent<Joystick>();
    Wake(scene(), std::move(stickNode));
    auto handNode = Detached("Hand");
    handNode->AddComponent<ControllerHand>();
    Wake(scene(), std::move(handNode));
    // The seed must be loaded before the jar is built, because the jar takes the template before
    // it is woken. The jar in turn must exist before the registry lists it.
    seed = SeedTemplate();
    dish = MakeDish({0, 0.5f, 0});
    jar = MakeJarInPlace({0.6f, 0.8f, 0});
    MakeRegistry([&](ControllerFoodObjects& r) { r.seeds = {jar}; });
    // The registry and the gripper are each told the stage directly, as no level runs here. The
    // recorder notes the registry's current stage on completion, so this value is what the tests
    // later compare with.
    registry->OnChangeStateLevel(Stage::PourSeeds, true);
    gripPoint->OnChangeStateLevel(Stage::PourSeeds, true);
    Step(1);
  }

  std::shared_ptr<Template> SeedTemplate() {
    ContentErrors errors;
    std::string failure;
    auto loaded = Assets().LoadTemplate("templates/seed.json", errors, failure);
    EXPECT_TRUE(loaded) << failure;
    return loaded;
  }

  // Builds the dish with its whole subtree before waking it. With the dish at height 0.5 the pour
  // point stands at 0.5 + 0.8 = 1.3, inside the trigger volume, which reaches from 0.5 to 1.7.
  Dish* MakeDish(Vec3 at) {
    auto n = Detached("Dish");
    n->SetLocalPosition(at);
    BoxCollider& volume = n->AddComponent<BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize({0.6f, 1.2f, 0.6f});
    volume.SetCenter({0, 0.6f, 0});
    Dish* d = &n->AddComponent<Dish>();
    // The area template is an empty node built in memory, not read from the content folder.
    d->prefabAreaForReleaseFood =
        std::make_shared<Template>("templates/area.json", std::make_unique<SceneNode>("Area"));
    SceneNode& top = n->CreateChild("Top");
    // This collider is solid, unlike the two volumes, so it gives falling seeds a surface to land
    // on.
    top.AddComponent<BoxCollider>().SetSize({0.6f, 0.02f, 0.6f});
    // The plate's own release volume: part of the dish, without a pour point.
    SceneNode& release = n->CreateChild("Release");
    release.SetLocalPosition({0, 0.1f, 0});
    BoxCollider& releaseVolume = release.AddComponent<BoxCollider>();
    releaseVolume.SetTrigger(true);
    releaseVolume.SetSize({0.3f, 0.2f, 0.3f});
    release.AddComponent<PointRelease>();
    SceneNode& pour = n->CreateChild("Pour");
    pour.SetLocalPosition({0, 0.8f, 0});
    pour.AddComponent<PointReleaseJarSeasonings>();
    Wake(scene(), std::move(n));
    return d;
  }

  // Builds the place with the jar as its child, a parent link that the release test expects to be
  // restored. At x = 0.6 the place's volume spans 0.5 to 0.7 and so stays apart from the dish's
  // volume, which ends at 0.3.
  JarSeasonings* MakeJarInPlace(Vec3 at) {
    auto n = Detached("JarPlace");
    n->SetLocalPosition(at);
    BoxCollider& volume = n->AddComponent<BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize({0.2f, 0.3f, 0.2f});
    n->AddComponent<JarPlace>();
    SceneNode& j = n->CreateChild("Jar");
    j.SetLayer(ProjectLayers::kPackObject);
    j.AddComponent<TransformStart>();
    RigidBody& body = j.AddComponent<RigidBody>();
    // Kinematic and without gravity, the body leaves the jar hanging in its place until something
    // moves it.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    BoxCollider& collider = j.AddComponent<BoxCollider>();
    collider.SetTrigger(true);
    collider.SetSize({0.06f, 0.15f, 0.06f});
    j.AddComponent<Outline>();
    auto* made = &j.AddComponent<JarSeasonings>();
    made->seedPrefab = seed;
    SceneNode& mouth = j.CreateChild("Mouth");
    // The jar's collider reaches 0.075 above its origin, so the mouth at 0.16 lies clear of it.
    mouth.SetLocalPosition({0, 0.16f, 0});
    made->pointSpawnSeed = &mouth;
    j.CreateChild("Grab").SetLocalPosition({0, 0.12f, 0});
    // Index 1 is the grab node only because the mouth was created first; a child added before it
    // would shift the index.
    j.Child(1)->AddComponent<PointGrab>();
    j.CreateChild("Aim").AddComponent<PointRotation>();
    j.CreateChild("Hint").AddComponent<PointHint>();
    Wake(scene(), std::move(n));
    Step(1);
    return made;
  }

  // Hands the jar to the gripper as a finished grab does.
  void HoldJar() {
    gripPoint->ReadyToGrab(jar);
    gripPoint->SetState(State::Raise);
    jar->OnGrab(gripPoint->Node(), target, target->Node().Position());
  }

  // Calls the gripper's callback with the node's first collider, so no real overlap is needed. The
  // node must have a collider: the pour point has none and cannot be passed here.
  void Enter(SceneNode& node) { gripPoint->OnTriggerEnter(*node.GetComponent<Collider>()); }

  // Half a shake: the stick pushed up or down for 0.2 s.
  void Push(float y) {
    // The stick stays held after the push, so a caller that needs it let go must release it
    // itself.
    stick->Hold({0, y});
    StepSeconds(0.2f);
  }
  // Each round goes up and then down, which makes one countable shake, and leaves the stick held
  // down at the end.
  void Shake(int times) {
    for (int i = 0; i < times; ++i) {
      Push(1);
      Push(-1);
    }
  }

  // Counts the seeds present in the whole scene, those that have already landed included.
  int Seeds() { return static_cast<int>(scene().FindObjectsOfType<ParticleFromJar>().size()); }
  // Gives -1 while the jar has no shake controller, so that a missing controller is not mistaken
  // for a count of 0.
  float Count() const { return jar->ShakeController() ? jar->ShakeController()->Count() : -1.0f; }

  Joystick* stick = nullptr;
  std::shared_ptr<Template> seed;
  Dish* dish = nullptr;
  JarSeasonings* jar = nullptr;
};

TEST_F(JarTest, NineDownwardShakesPourTheSeedsAndTheStageCompletesOnlyOnceTheStickIsLetGo) {
  HoldJar();
  Step(5);  // within the half second in which the grab would give the target back to the stick
  Enter(*dish->Node().Find("Release"));
  EXPECT_EQ(jar->GetState(), JarSeasonings::State::None) << "a volume of the dish without a pour point starts nothing";
  const Vec3 pour = dish->Node().Find("Pour")->Position();
  Enter(dish->Node());
  ASSERT_EQ(jar->GetState(), JarSeasonings::State::Shake);
  EXPECT_TRUE(targetBody->IsKinematic()) << "the target is locked";
  StepSeconds(0.6f);
  EXPECT_LT(Vec3::Distance(target->Node().Position(), pour), 1e-3f) << "and glides to the pour point";

  Push(1);
  Push(1);
  StepSeconds(0.4f);
  EXPECT_EQ(Count(), 0) << "pushing only up counts no shake";
  Push(-1);
  Push(-1);
  StepSeconds(0.4f);
  EXPECT_EQ(Count(), 1) << "the first push down after an up is a shake; holding it is not another";
  log.Clear();
  // Recording starts after the first shake, so the seven shakes that follow give 7 vibrations
  // although the count then stands at 1 + 7 = 8.
  const RecordedHaptics haptics;

  Shake(7);
  stick->Release();
  StepSeconds(0.5f);
  EXPECT_EQ(Count(), 8);
  EXPECT_EQ(haptics.LightImpacts(), 7) << "every downward shake vibrates";
  // Four to seven seeds are accepted per shake, which for eight shakes means 32 to 56.
  EXPECT_GE(Seeds(), 8 * 4);
  EXPECT_LE(Seeds(), 8 * 7);
  EXPECT_TRUE(recorder->completed.empty()) << "eight shakes never complete the stage";
  EXPECT_TRUE(targetBody->IsKinematic());

  // The ninth shake ends with the stick still held down, so the count is reached while the
  // completion has to wait.
  Shake(1);
  StepSeconds(0.3f);
  EXPECT_TRUE(jar->IsShakeComplete());
  EXPECT_TRUE(recorder->completed.empty()) << "not while the stick is held";
  const int seedsAtNine = Seeds();
  Shake(1);
  EXPECT_EQ(Count(), 10) << "shakes after the ninth still count";
  EXPECT_GT(Seeds(), seedsAtNine) << "and still pour";
  EXPECT_TRUE(targetBody->IsKinematic()) << "the target stays locked until completion";

  stick->Release();
  Step(1);
  // The recorder has no next stage here, so it only notes the report and the registry stays in the
  // pouring stage. A repeated completion would therefore show up as a second entry below.
  EXPECT_EQ(recorder->completed, std::vector<Stage>{Stage::PourSeeds});
  EXPECT_EQ(jar->GetState(), JarSeasonings::State::None);
  EXPECT_FALSE(targetBody->IsKinematic());
  stick->Hold({0, 1});
  StepSeconds(0.3f);
  stick->Release();
  StepSeconds(0.3f);
  EXPECT_EQ(recorder->completed.size(), 1u) << "the stage is completed once";
}

TEST_F(JarTest, TheJarIsLetGoOnlyAtItsPlaceWithTheStickReleasedAndGlidesBackToItsStart) {
  // Taken before the grab moves the jar, as the glide at the end is measured against it.
  const Vec3 start = jar->Node().Position();
  SceneNode& place = jar->Place()->Node();
  // Offered at its place, the jar is not yet carried: no release.
  gripPoint->ReadyToGrab(jar);
  Enter(place);
  EXPECT_EQ(gripPoint->state(), State::ReadyToGrab);

  gripPoint->SetState(State::Raise);
  jar->OnGrab(gripPoint->Node(), target, target->Node().Position());
  Step(1);
  EXPECT_EQ(jar->Node().Parent(), &gripPoint->Node());
  gripPoint->OnTriggerStay(*dish->Node().Find("Release")->GetComponent<Collider>());
  EXPECT_EQ(gripPoint->state(), State::Raise) << "the plate's release point is no place for the jar";
  EXPECT_FALSE(gripPoint->CarriesObjectFor(*dish->Node().Find("Release")->GetComponent<PointRelease>()))
      << "and is not marked for it";

  Enter(place);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  gripPoint->OnTriggerExit(*place.GetComponent<Collider>());
  EXPECT_EQ(gripPoint->state(), State::Raise) << "leaving the place takes the release back";
  Enter(place);
  Step(1);
  // The stick is held before the tap, so the gripper enters its release state but the jar must
  // stay its child over the next frames.
  stick->Hold({1, 0});
  jar->Interact();  // the confirming tap
  EXPECT_EQ(gripPoint->state(), State::Release);
  Step(5);
  EXPECT_EQ(jar->Node().Parent(), &gripPoint->Node()) << "a release while the stick is held does nothing";

  stick->Release();
  Step(1);
  // The jar returns to its parent in the first frame after the stick is let go, while the glide to
  // the start position gets another 0.6 s.
  EXPECT_EQ(jar->Node().Parent(), &place);
  StepSeconds(0.6f);
  EXPECT_LT(Vec3::Distance(jar->Node().Position(), start), 1e-3f);
  EXPECT_EQ(gripPoint->state(), State::None);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr);
}

// Three seeds differ only in what lies below them: a food that knows its dish, a food of the same
// type without one, and the bare plate. The loose food at 0.4 stands beside the plate, whose
// surface ends at 0.3.
TEST_F(JarTest, ASeedStaysOnAFoodOfTheDishAndKeepsFallingEverywhereElse) {
  auto* bun = MakeFood<PreparedFoodObject>("Bun", {0, 0.6f, 0});
  bun->SetDish(dish);
  auto* loose = MakeFood<PreparedFoodObject>("Loose", {0.4f, 0.6f, 0.4f});
  SceneNode* onBun = Instantiate(*seed, {0, 0.7f, 0}, Quat::Identity());
  SceneNode* onLoose = Instantiate(*seed, {0.4f, 0.7f, 0.4f}, Quat::Identity());
  SceneNode* onPlate = Instantiate(*seed, {0.2f, 0.6f, 0.2f}, Quat::Identity());
  StepSeconds(1.5f);
  // The seed becomes a child of the dish, not of the bun it fell on, and loses its body and
  // collider, so physics no longer moves it.
  EXPECT_EQ(onBun->Parent(), &dish->Node());
  EXPECT_EQ(onBun->GetComponent<RigidBody>(), nullptr);
  EXPECT_EQ(onBun->GetComponent<MeshCollider>(), nullptr);
  for (SceneNode* free : {onLoose, onPlate}) {
    SCOPED_TRACE(free->Name());
    EXPECT_EQ(free->Parent(), nullptr) << "a food without a dish, or the plate, leaves the seed as it is";
    EXPECT_NE(free->GetComponent<RigidBody>(), nullptr);
  }
  EXPECT_EQ(loose->dish(), nullptr);
}

class JarLoadTest : public EngineFixture {};

// Faults in a jar's level data, each refused with the file, the field and what is missing.
TEST_F(JarLoadTest, AJarWithoutItsSeedOrItsMouthIsALoadErrorNamingTheField) {
  struct Case {
    const char* what;
    std::string json;
    std::string path;
    std::string words;
  };
  // This seed has a body but no seed component. The text is spliced into the JSON of its case,
  // whose last two braces close the template list and the document.
  const std::string seedless = R"({"name": "Seed", "components": [{"type": "RigidBody"}]})";
  const Case cases[] = {
      {"no seed template", R"({"nodes": [{"components": [{"type": "JarSeasonings", "pointSpawnSeed": "@m"}],
           "children": [{"id": "m"}]}]})",
       "<json>: /nodes/0/components/0/seedPrefab", "seed template"},
      {"a seed template that is no seed",
       R"({"nodes": [{"components": [{"type": "JarSeasonings", "seedPrefab": "#s",
           "pointSpawnSeed": "@m"}], "children": [{"id": "m"}]}], "templates": {"s": )" +
           seedless + "}}",
       "<json>: /nodes/0/components/0/seedPrefab", "ParticleFromJar"},
      {"a seed without a mesh collider", R"({"nodes": [{"components": [{"type": "JarSeasonings", "seedPrefab": "#s",
           "pointSpawnSeed": "@m"}], "children": [{"id": "m"}]}], "templates": {"s": {"name": "Seed", "components": [
           {"type": "RigidBody"}, {"type": "ParticleFromJar"}]}}})",
       "<json>: /nodes/0/components/0/seedPrefab", "mesh collider"},
      {"no mouth", R"({"nodes": [{"components": [{"type": "JarSeasonings", "seedPrefab": "templates/seed.json"}]}]})",
       "<json>: /nodes/0/components/0/pointSpawnSeed", "mouth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> errors = LoadSceneJson(c.json);
    // The path and the words must stand in the same error. Further errors are tolerated, since one
    // faulty template can lack several things at once.
    bool found = false;
    for (const std::string& e : errors)
      found |= e.find(c.path) != std::string::npos && e.find(c.words) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(errors);
  }
}

}  // namespace
}  // namespace rg::test
