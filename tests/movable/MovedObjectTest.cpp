/*
 * Drives the operations of a MovedObject directly, in the order a carry uses them: facing,
 * grabbing, raising, releasing, and then spawning and hinting. Callbacks report when a step is
 * done, so the tests count calls to tell a gradual step from one that finishes at once. Operations
 * that advance a little per call are repeated in a loop, while those that run on over time are
 * followed by engine frames of 0.02 s. The gripper, target body and object builders come from
 * MovableRig.
 */
#include "movable/MovableRig.h"
#include "movable/MovedObject.h"

namespace rg::test {
namespace {

// The object's operations called by hand: the gripper's own per-frame steps are off.
class MovedObjectTest : public MovableRig {
 protected:
  MovedObjectTest() { gripPoint->SetEnabled(false); }
};

TEST_F(MovedObjectTest, InactiveObjectNeitherCallsBackNorTurnsTheGripper) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  object->currentMovedState = MovedState::Inactive;
  // Turned 30 degrees away so that any turning towards the object would change the rotation
  // compared below.
  FaceWithOffset(*object, 30);
  const Quat before = gripPoint->Node().Rotation();
  int calls = 0;
  for (int i = 0; i < 5; ++i) {
    object->ReadyToGrab(*gripPoint, [&] { ++calls; });
    object->TryStartGrab(*gripPoint, target, [&] { ++calls; });
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(gripPoint->Node().Rotation() == before);
  EXPECT_FALSE(targetBody->IsKinematic());
}

// The start is 40 degrees off, so the first report must come after frame 0; -1 means none came. If
// it came at frame 12, 48 reports would be due, which shows that no later frame was skipped. The
// remaining angle must be at most 2 degrees yet above zero, since this step stops near the facing
// rotation and leaves the exact snap to TryStartGrab.
TEST_F(MovedObjectTest, ReadyToGrabTurnsUntilFacingThenReportsEveryFrameWithoutSnapping) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  FaceWithOffset(*object, 40);
  int firstReport = -1, reports = 0;
  Quat atFirstReport;
  for (int frame = 0; frame < 60; ++frame) {
    object->ReadyToGrab(*gripPoint, [&] {
      if (firstReport < 0) {
        firstReport = frame;
        atFirstReport = gripPoint->Node().Rotation();
      }
      ++reports;
    });
    Step(1, kDt);
  }
  ASSERT_GT(firstReport, 0);
  EXPECT_EQ(reports, 60 - firstReport);  // every frame once facing
  const Quat look = UprightLookAt(object->pointRotation->Node().Position());
  EXPECT_LE(Quat::Angle(atFirstReport, look), 2.0f);
  EXPECT_GT(Quat::Angle(gripPoint->Node().Rotation(), look), 1e-3f);  // not snapped onto it
}

// An error of 0.8 degrees and 0.015 units is within the arrival tolerance, so a single call with
// no frame between must place target and gripper exactly and report once.
TEST_F(MovedObjectTest, AlreadyInPlaceTryStartGrabSnapsBothAndReportsAtOnce) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  FaceWithOffset(*object, 0.8f);
  const Vec3 grab = object->pointGrab->Node().Position();
  target->Node().SetPosition(grab + Vec3(0.015f, 0, 0));
  int calls = 0;
  object->TryStartGrab(*gripPoint, target, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(target->Node().Position() == grab);
  const Quat look = UprightLookAt(object->pointRotation->Node().Position());
  EXPECT_TRUE(gripPoint->Node().Rotation() == look);
  EXPECT_FALSE(targetBody->IsKinematic());  // never had to be taken over
}

TEST_F(MovedObjectTest, TryStartGrabTakesTheTargetOverUntilBothArrive) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  FaceWithOffset(*object, 30);
  int calls = 0, frames = 0;
  // The target starts about two units from the grab point, so arrival takes several frames. The
  // cap of 200 turns a grab that never arrives into a failed check instead of an endless loop.
  while (calls == 0 && frames < 200) {
    object->TryStartGrab(*gripPoint, target, [&] { ++calls; });
    Step(1, kDt);
    ++frames;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(targetBody->IsKinematic());
  EXPECT_TRUE(target->Node().Position() == object->pointGrab->Node().Position());
}

TEST_F(MovedObjectTest, OnlyTheFirstRaiseTurnsGradually) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  auto tilt = [&] { gripPoint->Node().SetEulerAngles({40, 20, 0}); };
  // The holding rotation is built from the current forward vector, using its x and z as degrees.
  // It therefore changes as the gripper turns, and a settled gripper is one whose rotation equals
  // the value worked out from itself. A forward of (0, 0, 1) gives one degree of roll, which
  // leaves the forward as it is; this is why the check against identity below allows 1.5 degrees.
  auto holding = [&] {
    const Vec3 f = gripPoint->Node().Forward();
    return Quat::Euler(f.x, 0, f.z);
  };
  tilt();
  object->Raise(*gripPoint, target);
  EXPECT_GT(Quat::Angle(gripPoint->Node().Rotation(), holding()), 5.0f);  // gradual
  for (int i = 0; i < 200; ++i) object->Raise(*gripPoint, target);
  EXPECT_TRUE(gripPoint->Node().Rotation() == holding());
  EXPECT_LT(Quat::Angle(gripPoint->Node().Rotation(), Quat::Identity()), 1.5f);
  tilt();
  // Must be taken after the tilt and before Raise, because Raise changes the forward vector it is
  // worked out from.
  const Quat expected = holding();
  object->Raise(*gripPoint, target);  // the second raise snaps at once
  EXPECT_TRUE(gripPoint->Node().Rotation() == expected);
}

TEST_F(MovedObjectTest, GrabAttachesAndLiftsTheTargetBackToTheStart) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  // Recreates the end of an approach: the target is kinematic and sits on the grab point, 0.05
  // above the object's centre at 0.5.
  target->SetKinematic(true);
  target->Node().SetPosition({2, 0.55f, 0});
  object->OnGrab(gripPoint->Node(), target, {0, 1, 0});
  EXPECT_EQ(object->Node().Parent(), &gripPoint->Node());
  EXPECT_TRUE(object->Node().Position() == Vec3(2, 0.5f, 0));  // world pose kept
  EXPECT_TRUE(object->GetPointHint() != nullptr);
  // After 10 frames, 0.2 s, the lift still holds the body kinematic; after 30 frames, 0.6 s, it
  // has reached the given start and handed the body back to physics.
  Step(10, kDt);
  EXPECT_TRUE(targetBody->IsKinematic());
  Step(20, kDt);
  EXPECT_TRUE(target->Node().Position() == Vec3(0, 1, 0));
  EXPECT_FALSE(targetBody->IsKinematic());
  EXPECT_TRUE(target->IsMove());
}

TEST_F(MovedObjectTest, ReleaseMakesInactiveAtOnceButDropsOnlyWhenTheGripperIsStraight) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  PointRelease* release = MakeRelease("Bin", {1, 0, 0});
  object->Node().SetParent(&gripPoint->Node(), true);
  object->GetCollider()->SetTrigger(true);  // as while carried: the drop must turn it solid
  // A turn of 30 degrees keeps the first call from finishing, so the loop can check that the
  // object is already Inactive while it still hangs on the gripper.
  gripPoint->Node().SetLocalEulerAngles({0, 30, 0});
  int released = 0, calls = 0;
  while (released == 0 && calls < 100) {
    object->OnRelease(*gripPoint, release, target, [&] { ++released; });
    ++calls;
    EXPECT_EQ(object->movedState(), MovedState::Inactive);
    if (released == 0) {
      EXPECT_EQ(object->Node().Parent(), &gripPoint->Node());
    }
  }
  EXPECT_GT(calls, 1);
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(gripPoint->Node().LocalRotation() == Quat::Identity());
  EXPECT_EQ(object->Node().Parent(), &release->Node());
  auto* body = object->Node().GetComponent<RigidBody>();
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_TRUE(body->UseGravity());
  EXPECT_FALSE(object->GetCollider()->IsTrigger());
}

TEST_F(MovedObjectTest, TapRunsThePendingReleaseOnceOnly) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  object->Interact();  // nothing pending
  std::vector<GripPointState> answers;
  object->TryStartRelease(*gripPoint, target, GripPointState::ReadyToRelease,
                          [&](GripPointState s) { answers.push_back(s); });
  EXPECT_TRUE(answers.empty());  // only the tap starts the release
  object->Interact();
  // The first tap consumes the pending release, so this one must add no second answer.
  object->Interact();
  EXPECT_EQ(answers, std::vector<GripPointState>{GripPointState::Release});
}

TEST_F(MovedObjectTest, SpawnGrowsTheObjectBackAtItsStart) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  // Puts the object in a used state, with parent, position, physics flags and collider all
  // changed, so that each check after Spawn proves something was restored. Only the scale takes
  // time: it is zero right after the call and full within 30 frames, 0.6 s.
  object->currentMovedState = MovedState::Inactive;
  object->Node().SetParent(&gripPoint->Node(), true);
  object->Node().SetPosition({5, 5, 5});
  auto* body = object->Node().GetComponent<RigidBody>();
  body->SetKinematic(false);
  body->SetUseGravity(true);
  object->GetCollider()->SetEnabled(false);
  object->Spawn();
  EXPECT_EQ(object->movedState(), MovedState::Active);
  EXPECT_EQ(object->Node().Parent(), nullptr);
  EXPECT_TRUE(object->Node().Position() == Vec3(2, 0.5f, 0));
  EXPECT_TRUE(object->Node().LocalScale() == Vec3::Zero());
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(object->GetCollider()->Enabled());
  Step(30, kDt);
  EXPECT_TRUE(object->Node().LocalScale() == Vec3::One());
}

TEST_F(MovedObjectTest, HintFollowsThePlayState) {
  MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
  object->ActivateHint();
  EXPECT_EQ(object->GetPointHint()->GetState(), PointHint::State::Activate);
  // Clears the hint first; otherwise the Activate state left from above would remain even if the
  // inactive object rightly ignored the next call.
  object->DeactivateHind();
  object->currentMovedState = MovedState::Inactive;
  object->ActivateHint();
  EXPECT_EQ(object->GetPointHint()->GetState(), PointHint::State::Deactivate);
}

}  // namespace
}  // namespace rg::test
