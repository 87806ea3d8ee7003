/*
 * Walks the gripper through its states, from the offer of an object to its release, and checks
 * what this does to the object, the target, the haptics, the camera and the tools. Tests place an
 * object by moving its node into the gripper's volume and step frames so that the gripper notices
 * it. The tap that takes it goes to the gripper, the tap that confirms a release goes to the
 * object. The fixtures build on each other: the base one covers offers and stage rules, another
 * starts from a raised object, and a third adds burner, knife and camera.
 */
#include <string>
#include <vector>

#include "camera/ControllerMoveCamera.h"
#include "fixtures/ParamNames.h"
#include "fixtures/RecordedHaptics.h"
#include "hand/Fire.h"
#include "hand/GripPoint.h"
#include "hand/Knife.h"
#include "movable/MovableRig.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;
using State = GripPoint::State;

// A movable object that answers every protocol call at once and writes it down.
class ProtocolRecorder : public MovedObject {
 public:
  // `done` runs inside Note, so the gripper gets its answer before this call returns and no
  // approach delays the test.
  void ReadyToGrab(IGripper&, const Callback& done) override { Note("ReadyToGrab", done); }
  void TryStartGrab(IGripper&, IGripTarget*, const Callback& done) override { Note("TryStartGrab", done); }
  void OnGrab(SceneNode& parent, IGripTarget* target, Vec3 start) override {
    Note("OnGrab", nullptr);
    MovedObject::OnGrab(parent, target, start);
  }
  void Raise(IGripper&, IGripTarget*) override { Note("Raise", nullptr); }
  // `done` goes to the base class instead of being answered here, so the release still waits for
  // the confirming tap on the object.
  void TryStartRelease(IGripper& g, IGripTarget* t, GripPointState s, const StateCallback& done) override {
    Note("TryStartRelease", nullptr);
    MovedObject::TryStartRelease(g, t, s, done);
  }
  void OnRelease(IGripper&, PointRelease*, IGripTarget*, const Callback& done) override {
    // Set before `done` runs: the object may still lie in the gripper's volume, and an inactive
    // object is not offered again.
    currentMovedState = MovedState::Inactive;
    Note("OnRelease", done);
  }

  /// Calls in order, repeats of the same call on following frames folded into one.
  std::vector<std::string> calls;
  // Kept apart from `calls`, where folding would hide a second OnGrab that directly follows the
  // first.
  int onGrabCount = 0;

 private:
  void Note(const char* call, const Callback& done) {
    if (std::string(call) == "OnGrab") ++onGrabCount;
    if (calls.empty() || calls.back() != call) calls.push_back(call);
    // Runs last because the callback may lead to further protocol calls, which must be written
    // down after this one. It is empty for calls that expect no answer.
    if (done) done();
  }
};

class GripPointTest : public MovableRig {
 protected:
  // Moves an object's node into (or out of) the gripper's volume.
  void Into(MovedObject& o) { o.Node().SetPosition(gripPoint->Node().Position()); }
  // Far outside the gripper's volume, so the next physics steps see the contact end.
  void Away(SceneNode& n) { n.SetPosition({5, 5, 5}); }
  int Vibrations() const { return haptics.LightImpacts(); }
  // Gives up silently after `maxFrames`; a test that depends on the state has to assert it
  // afterwards.
  void StepUntil(State s, int maxFrames = 300) {
    for (int i = 0; i < maxFrames && gripPoint->state() != s; ++i) Step(1, kDt);
  }
  // Counts add up over the whole test, so tests that carry an object first compare against a count
  // taken after that.
  const RecordedHaptics haptics;
};

TEST_F(GripPointTest, RunsTheProtocolInOrderWithTheObject) {
  auto* object = MakeObject<ProtocolRecorder>("Cube", {2, 0.5f, 0});
  Into(*object);
  Step(2, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToGrab);
  EXPECT_EQ(gripPoint->CurrentObject(), object);
  EXPECT_EQ(gripPoint->nameCurrentObject, "Cube");
  EXPECT_EQ(object->GetPointHint()->Node().GetComponentInParent<Outline>()->Color(), gripPoint->colorSelectObject);
  Step(5, kDt);
  EXPECT_EQ(gripPoint->state(), State::ReadyToGrab);  // waits for the tap
  // Read before the tap, because the gripper must remember where the target stood at that moment
  // and not where it is a frame later.
  const Vec3 tappedAt = target->Node().Position();
  gripPoint->Interact();
  // The tap changes the state at once. Although the recorder answers immediately, Grab is reached
  // only with the following frame.
  EXPECT_EQ(gripPoint->state(), State::TryStartGrab);
  EXPECT_TRUE(gripPoint->PositionStartGrab() == tappedAt);
  Step(1, kDt);
  EXPECT_EQ(gripPoint->state(), State::Grab);
  Step(5, kDt);
  EXPECT_EQ(gripPoint->state(), State::Grab);  // the claw takes 0.2 s
  StepUntil(State::Raise);
  Step(3, kDt);
  EXPECT_EQ(object->onGrabCount, 1);
  EXPECT_EQ(object->Node().Parent(), &gripPoint->Node());
  EXPECT_EQ(gripPoint->GetAnimationType(), GripPoint::AnimationType::GrabEnd);

  // Created right at the gripper, so the carried object is over its place without any movement of
  // the arm.
  PointRelease* release = MakeRelease("Bin", gripPoint->Node().Position());
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(gripPoint->CurrentPointRelease(), release);
  object->Interact();  // the tap that confirms
  Step(1, kDt);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr);
  EXPECT_EQ(gripPoint->state(), State::Release);
  // This check and the next bracket the half-second pause after a release: at about 0.45 s the
  // gripper is still in Release, and 0.1 s later it is idle.
  StepSeconds(0.45f, kDt);
  EXPECT_EQ(gripPoint->state(), State::Release);
  StepSeconds(0.1f, kDt);
  EXPECT_EQ(gripPoint->state(), State::None);
  EXPECT_EQ(gripPoint->GetAnimationType(), GripPoint::AnimationType::Idle);
  EXPECT_EQ(object->calls, (std::vector<std::string>{"ReadyToGrab", "TryStartGrab", "OnGrab", "Raise",
                                                     "TryStartRelease", "OnRelease"}));
}

// An offer is expected unless the recipe is strict and `task`, the object's own stage, differs
// from the running `stage`.
struct StageRuleCase {
  const char* name;
  bool strict;
  Stage stage;
  Stage task;
  bool offered;
  friend void PrintTo(const StageRuleCase& c, std::ostream* os) { *os << c.name; }
};

class GripPointStageTest : public GripPointTest, public ::testing::WithParamInterface<StageRuleCase> {};

TEST_P(GripPointStageTest, StrictRecipesOfferOnlyObjectsOfTheStage) {
  const StageRuleCase& sc = GetParam();
  gripPoint->OnChangeStateLevel(sc.stage, sc.strict);
  MovedObject* bun = MakeObject("Bun", {2, 0.5f, 0}, sc.task);
  Into(*bun);
  Step(2, kDt);
  // Comparing against `sc.offered` lets the same two lines check both the offer and its refusal;
  // in the refused case the bun must not become the current object either.
  EXPECT_EQ(gripPoint->state() == State::ReadyToGrab, sc.offered);
  EXPECT_EQ(gripPoint->CurrentObject() == bun, sc.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GripPointStageTest,
    ::testing::Values(StageRuleCase{"strictOtherStage", true, Stage::SliceTomato, Stage::PutDownBunOnPlate, false},
                      StageRuleCase{"lenientOtherStage", false, Stage::SliceTomato, Stage::PutDownBunOnPlate, true},
                      StageRuleCase{"strictSameStage", true, Stage::PutDownBunOnPlate, Stage::PutDownBunOnPlate, true}),
    ReadableParamName{});

TEST_F(GripPointTest, InactiveObjectIsNeverReadied) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  // Set before the object enters the volume, so the gripper never meets it in an active state.
  object->currentMovedState = MovedState::Inactive;
  Into(*object);
  // Ten frames are ample, as an active object is offered after one or two.
  Step(10, kDt);
  EXPECT_EQ(gripPoint->state(), State::None);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr);
}

TEST_F(GripPointTest, TapIsArmedWithTheOfferAndTheGrabFacesTheObjectFirst) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  Into(*object);
  // Placed after Into, which moves the object. The gripper has to turn toward -z before the claw
  // may close, so Grab must not be reached while it still faces elsewhere.
  object->pointRotation->Node().SetPosition(gripPoint->Node().Position() + Vec3(0, 0, -1));
  Step(1, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToGrab);
  // The offer and the armed tap must come in the same frame, otherwise a quick tap on a fresh
  // offer would be lost.
  EXPECT_TRUE(gripPoint->HasActionInteract());
  gripPoint->Interact();
  EXPECT_EQ(gripPoint->state(), State::TryStartGrab);
  StepUntil(State::Grab);
  ASSERT_EQ(gripPoint->state(), State::Grab);
  EXPECT_LT(Vec3::Angle(gripPoint->Node().Forward(), Vec3(0, 0, -1)), 1.0f);
}

struct StageOverCase {
  const char* name;
  State when;  // where the gripper stands as the stage moves on
  friend void PrintTo(const StageOverCase& c, std::ostream* os) { *os << c.name; }
};

class GripPointStageOverTest : public GripPointTest, public ::testing::WithParamInterface<StageOverCase> {};

// Under a strict recipe an object of a stage that is over is never taken, even when its
// offer or its grab began while the stage still ran.
TEST_P(GripPointStageOverTest, AnObjectWhoseStageIsOverIsLetBe) {
  gripPoint->OnChangeStateLevel(Stage::PutCutlet, true);
  MovedObject* cutlet = MakeObject("Cutlet", {2, 0.5f, 0}, Stage::PutCutlet);
  Into(*cutlet);
  Step(1, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToGrab);
  // An offered object gets no tap, `TryStartGrab` is reached by the tap itself, and `Grab` needs
  // further frames while the gripper turns to the object.
  if (GetParam().when != State::ReadyToGrab) gripPoint->Interact();
  if (GetParam().when == State::Grab) StepUntil(State::Grab, 60);
  ASSERT_EQ(gripPoint->state(), GetParam().when);
  gripPoint->OnChangeStateLevel(Stage::PutCheeseOnPlate, true);
  // One frame must be enough to drop the object, disarm the tap and free the target.
  Step(1, kDt);
  EXPECT_EQ(gripPoint->state(), State::None);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr);
  EXPECT_FALSE(gripPoint->HasActionInteract());
  EXPECT_TRUE(target->IsMove());
  // Long enough for the claw's 0.2 s to run out: a closing that was not cancelled would attach the
  // cutlet to the gripper during this time.
  StepSeconds(0.5f, kDt);
  EXPECT_NE(cutlet->Node().Parent(), &gripPoint->Node());
  EXPECT_EQ(gripPoint->state(), State::None);
}

INSTANTIATE_TEST_SUITE_P(Moments, GripPointStageOverTest,
                         ::testing::Values(StageOverCase{"offered", State::ReadyToGrab},
                                           StageOverCase{"beingTaken", State::TryStartGrab},
                                           StageOverCase{"clawClosing", State::Grab}),
                         ReadableParamName{});

TEST_F(GripPointTest, LeavingClearsTheObjectItsHighlightAndTheArmedTap) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  Into(*object);
  Step(3, kDt);
  ASSERT_TRUE(gripPoint->HasActionInteract());
  Away(object->Node());
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::None);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr);
  EXPECT_EQ(gripPoint->nameCurrentObject, "null");
  EXPECT_FALSE(gripPoint->HasActionInteract());
  EXPECT_EQ(object->GetPointHint()->GetState(), PointHint::State::Deactivate);  // never activated
  // A tap that arrives after the object has left must find nothing to do; a leftover action would
  // start a grab without an object.
  gripPoint->Interact();
  Step(1, kDt);
  EXPECT_EQ(gripPoint->state(), State::None);
}

TEST_F(GripPointTest, WhatIsCarriedWhenItsStageIsOverGoesBackToItsStart) {
  // A second cutlet lifted while the first settles on the plate: once the stage is over it
  // has nowhere to go, so it goes back and the gripper is free for the next stage.
  gripPoint->OnChangeStateLevel(Stage::PutCutlet, true);
  MovedObject* cutlet = MakeObject("Cutlet", {2, 0.5f, 0}, Stage::PutCutlet);
  Into(*cutlet);
  Step(2, kDt);
  gripPoint->Interact();
  StepUntil(State::Raise);
  ASSERT_EQ(gripPoint->state(), State::Raise);
  gripPoint->OnChangeStateLevel(Stage::PutCheeseOnPlate, true);
  Step(1, kDt);
  EXPECT_EQ(gripPoint->state(), State::None);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr);
  // Active again, so the cutlet stays available to the gripper instead of counting as delivered.
  EXPECT_EQ(cutlet->movedState(), MovedState::Active);
  // No parent means it hangs on the gripper no longer; the position below is the one MakeObject
  // gave it.
  EXPECT_EQ(cutlet->Node().Parent(), nullptr);
  EXPECT_LT(Vec3::Distance(cutlet->Node().Position(), Vec3(2, 0.5f, 0)), 1e-4f);
}

// Carries `object` (grabbed through the protocol) and returns once it is raised.
class GripPointCarryTest : public GripPointTest {
 protected:
  // Uses the recorder because its immediate answers keep the pick-up short. It asserts nothing
  // itself, so a pick-up that fails shows only in the checks of the calling test.
  MovedObject* Carry() {
    MovedObject* object = MakeObject<ProtocolRecorder>("Cube", {2, 0.5f, 0});
    Into(*object);
    Step(2, kDt);
    gripPoint->Interact();
    StepUntil(State::Raise);
    Step(1, kDt);
    return object;
  }
};

TEST_F(GripPointTest, AnObjectDestroyedWhileTakenOrCarriedLeavesTheGripperFree) {
  struct Case {
    const char* name;
    State destroyIn;
  };
  // These are the three states in which the gripper depends on an object that can vanish: before
  // the claw closes, while it closes, and with the object attached.
  for (const Case& c : {Case{"reaching for it", State::TryStartGrab}, Case{"closing the claw", State::Grab},
                        Case{"carrying it", State::Raise}}) {
    SCOPED_TRACE(c.name);
    MovedObject* object = MakeObject<ProtocolRecorder>("Cube", {2, 0.5f, 0});
    Into(*object);
    Step(2, kDt);
    gripPoint->Interact();
    StepUntil(c.destroyIn);
    ASSERT_EQ(gripPoint->state(), c.destroyIn);
    // The recorder skips the real approach and so does not hold the target. The test holds it
    // instead, to prove that the gripper lets it go when the object is lost.
    if (c.destroyIn == State::TryStartGrab) target->SetKinematic(true);  // as the approach holds it
    Destroy(&object->Node());
    StepSeconds(0.5f, kDt);
    EXPECT_EQ(gripPoint->state(), State::None);
    EXPECT_TRUE(target->IsMove()) << "the target is free to move";
    // And the next object is taken as usual.
    MovedObject* next = MakeObject("Next", {2, 0.5f, 0});
    Into(*next);
    Step(2, kDt);
    EXPECT_EQ(gripPoint->state(), State::ReadyToGrab);
    Destroy(&next->Node());
    // Longer than the half second for which the gripper ignores new objects after a release, so
    // the next case starts from a ready gripper.
    StepSeconds(0.6f, kDt);
  }
}

TEST_F(GripPointCarryTest, TheReleaseGlideTakesTheSameTimeAtEveryFrameTime) {
  // Seconds from the confirming tap until the object is let go, the gripper turned 40
  // degrees off straight.
  auto glide = [&](float dt) {
    MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
    Into(*object);
    Step(2, kDt);
    gripPoint->Interact();
    StepUntil(State::Raise);
    Step(1, kDt);
    MakeRelease("Bin", gripPoint->Node().Position());
    StepUntil(State::ReadyToRelease);
    // Turned only once the gripper is ready to release, so that the whole 40 degrees are left for
    // the glide being timed.
    gripPoint->Node().SetLocalRotation(Quat::AngleAxis(40, Vec3::Up()));
    object->Interact();
    const double start = Time::Now();
    // Ends when the gripper lets go of the object. The limit of 200 frames keeps a glide that
    // never finishes from hanging the test.
    for (int i = 0; i < 200 && gripPoint->CurrentObject(); ++i) Step(1, dt);
    const double seconds = Time::Now() - start;
    // Lets the release and the pause after it run out, since the next measurement uses the same
    // gripper.
    StepSeconds(1.0f, kDt);
    return seconds;
  };
  const double at60 = glide(1.0f / 60);
  // Shows that there is a glide to measure; releases that happened at once would agree at every
  // frame time.
  ASSERT_GT(at60, 0.2);
  for (float dt : {1.0f / 20, 1.0f / 30, 1.0f / 120}) {
    SCOPED_TRACE(dt);
    // A duration is only known to a whole frame, which is 0.05 s at 20 fps; the tolerance is just
    // above that.
    EXPECT_NEAR(glide(dt), at60, 0.06);
  }
}

TEST_F(GripPointCarryTest, ReleaseConfirmationVibratesOncePerAttempt) {
  MovedObject* object = Carry();
  // Taken after the pick-up, so vibrations from grabbing do not enter the differences below.
  const int before = Vibrations();
  PointRelease* release = MakeRelease("Bin", gripPoint->Node().Position());
  Step(20, kDt);
  ASSERT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(Vibrations() - before, 2);  // entering the place, and the attempt
  Away(release->Node());
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::Raise);
  release->Node().SetPosition(gripPoint->Node().Position());
  Step(20, kDt);
  EXPECT_EQ(gripPoint->state(), State::ReadyToRelease);
  // Coming back to the place adds a single vibration, however many of the 20 frames are spent
  // there.
  EXPECT_EQ(Vibrations() - before, 3);
  object->Interact();
  Step(1, kDt);
  EXPECT_EQ(gripPoint->state(), State::Release);
}

TEST_F(GripPointCarryTest, TouchingAnotherObjectWhileCarryingOnlyLogs) {
  MovedObject* held = Carry();
  MovedObject* other = MakeObject("Other", {2, 0.5f, 0});
  Into(*other);
  Step(5, kDt);  // five physics steps of contact
  EXPECT_EQ(gripPoint->state(), State::Raise);
  EXPECT_EQ(gripPoint->CurrentObject(), held);
  EXPECT_GE(log.Count("Maybe SPRAY"), 4);
  // `None` and not `Deactivate`: the other object was never offered, so there was no hint to
  // withdraw.
  EXPECT_EQ(other->GetPointHint()->GetState(), PointHint::State::None);
}

TEST_F(GripPointCarryTest, AfterAReleaseNewObjectsWaitHalfASecond) {
  MovedObject* held = Carry();
  MakeRelease("Bin", gripPoint->Node().Position());
  Step(2, kDt);
  held->Interact();
  Step(1, kDt);
  ASSERT_EQ(gripPoint->state(), State::Release);
  // Clears the volume, so that the next object is the one the gripper finds there when the pause
  // is over.
  Away(held->Node());
  MovedObject* next = MakeObject("Next", {2, 0.5f, 0});
  Into(*next);
  // After 0.4 s the new object must still be ignored and after 0.6 s it must be offered, which
  // brackets the half second.
  StepSeconds(0.4f, kDt);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr);
  StepSeconds(0.2f, kDt);
  EXPECT_EQ(gripPoint->state(), State::ReadyToGrab);
  EXPECT_EQ(gripPoint->CurrentObject(), next);
}

struct StraighteningCase {
  const char* name;
  float distance;  // from the gripper to the object it still holds
  bool eases;
  friend void PrintTo(const StraighteningCase& c, std::ostream* os) { *os << c.name; }
};

class GripStraighteningTest : public GripPointCarryTest, public ::testing::WithParamInterface<StraighteningCase> {};

// Back in `None` with the object still current (a box wing hands the gripper back so), the
// gripper eases straight only once the object is more than half a unit away.
TEST_P(GripStraighteningTest, IdleGripperStraightensOnlyAwayFromItsObject) {
  MovedObject* object = Carry();
  object->Node().SetPosition(gripPoint->Node().Position() + Vec3(GetParam().distance, 0, 0));
  Step(1, kDt);  // out of the volume while raised, so the exit keeps the object
  ASSERT_EQ(gripPoint->CurrentObject(), object);
  gripPoint->Node().SetRotation(Quat::AngleAxis(40, Vec3::Up()));
  // Set directly, because the usual way back to `None` goes through a release that would clear the
  // current object.
  gripPoint->SetState(State::None);
  Step(1, kDt);
  ASSERT_EQ(gripPoint->CurrentObject(), object);
  // Toward upright by a fifth of the turn per 60th of a second.
  const float eased = 40.0f * (1 - Mathf::FrameShare(0.2f, kDt));
  // For a frame of a 60th of a second, 40 degrees would shrink to 40 * 0.8 = 32; within half a
  // unit the full 40 must remain.
  EXPECT_NEAR(Quat::Angle(gripPoint->Node().LocalRotation(), Quat::Identity()), GetParam().eases ? eased : 40.0f,
              0.05f);
}

INSTANTIATE_TEST_SUITE_P(Distances, GripStraighteningTest,
                         ::testing::Values(StraighteningCase{"justBeyondHalfAUnit", 0.52f, true},
                                           StraighteningCase{"justWithinHalfAUnit", 0.48f, false}),
                         ReadableParamName{});

TEST_F(GripPointTest, ReadyToReleaseOnlyFromRaise) {
  // Called while idle, the request must be ignored entirely: no change of state and no vibration.
  gripPoint->ReadyToRelease();
  EXPECT_EQ(gripPoint->state(), State::None);
  EXPECT_EQ(Vibrations(), 0);
  gripPoint->SetState(State::Raise);
  gripPoint->ReadyToRelease();
  EXPECT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(Vibrations(), 1);
}

// The burner and the knife under the gripper, with a camera controller and a claw animator.
class GripToolsTest : public GripPointTest {
 protected:
  GripToolsTest() {
    auto tools = Detached("Tools");
    fire = &tools->CreateChild("Fire").AddComponent<Fire>();
    knife = &tools->CreateChild("Knife").AddComponent<Knife>();
    SceneNode& cameraNode = tools->CreateChild("Camera");
    cameraNode.AddComponent<TransformStart>();
    camera = &cameraNode.AddComponent<ControllerMoveCamera>();
    SceneNode& view = tools->CreateChild("DishView");
    view.SetLocalPosition({0, 50, 0});
    camera->pointViewDish = &view.AddComponent<PointViewCameraDish>();
    // The camera has its dish view before it wakes, while the gripper, already in the scene, is
    // given its tools afterwards.
    Wake(scene(), std::move(tools));
    gripPoint->fire = fire;
    gripPoint->knife = knife;
    gripPoint->controllerMoveCamera = camera;
  }
  Fire* fire = nullptr;
  Knife* knife = nullptr;
  ControllerMoveCamera* camera = nullptr;
};

struct BurnerCase {
  Stage stage;
  bool burning;
  friend void PrintTo(const BurnerCase& c, std::ostream* os) { *os << ControllerScene::StageName(c.stage); }
};

class GripBurnerTest : public GripToolsTest, public ::testing::WithParamInterface<BurnerCase> {};

TEST_P(GripBurnerTest, IdleEmptyGripperBurnsOnlyInTheFryingStages) {
  gripPoint->OnChangeStateLevel(GetParam().stage, true);
  Step(3, kDt);
  EXPECT_EQ(fire->Node().ActiveSelf(), GetParam().burning);
  EXPECT_EQ(fire->GetState() == Fire::State::Fire, GetParam().burning);
  if (GetParam().burning) {
    EXPECT_EQ(camera->GetState(), ControllerMoveCamera::State::LookAtDish);
    // The burner casts from the gripper, so the gripper has to face straight down for the cast to
    // meet the food below it.
    EXPECT_NEAR(Vec3::Angle(gripPoint->Node().Forward(), Vec3::Down()), 0.0f, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, GripBurnerTest,
                         ::testing::Values(BurnerCase{Stage::FryCutlet, true}, BurnerCase{Stage::FryPizza, true},
                                           BurnerCase{Stage::PutCutlet, false}, BurnerCase{Stage::None, false}),
                         ReadableParamName{});

TEST_F(GripToolsTest, BurnerCastsOnTheTwelfthStepAndEveryEleventhAfter) {
  // The burner counts frames of 60 fps (at other rates it keeps the same pace per second).
  constexpr float kFrameAt60 = 1.0f / 60.0f;
  gripPoint->OnChangeStateLevel(Stage::FryCutlet, true);
  std::vector<int> castFrames;
  for (int frame = 1; frame <= 34; ++frame) {
    Step(1, kFrameAt60);
    // The count returns to 1 on a frame that casts. It is also 1 on the very first frame, where
    // counting merely begins, so that frame is left out.
    if (gripPoint->CountFireNum() == 1 && frame > 1) castFrames.push_back(frame);
  }
  EXPECT_EQ(castFrames, (std::vector<int>{12, 23, 34}));
  // The last cast was on frame 34 and left the count at 1. Switching the burner off must keep that
  // value and not reset it to zero.
  gripPoint->OnChangeStateLevel(Stage::PutCutlet, true);
  Step(2, kDt);
  EXPECT_EQ(fire->GetState(), Fire::State::NotFire);
  EXPECT_EQ(gripPoint->CountFireNum(), 1);  // kept for the next burner run
}

TEST_F(GripToolsTest, TakingTheKnifePlaysItsAnimationAndTurnsTheCamera) {
  // No frame is stepped in this test, so the trigger and the camera's state must change within the
  // calls themselves.
  EXPECT_EQ(gripPoint->ActivateKnife(), knife);
  EXPECT_TRUE(animator->IsTriggerSet("GetKnife"));
  EXPECT_EQ(camera->GetState(), ControllerMoveCamera::State::LookAtCuttingBoard);
  gripPoint->DeactivateKnife();
  EXPECT_EQ(camera->GetState(), ControllerMoveCamera::State::LookAtScene);
}

}  // namespace
}  // namespace rg::test
