/*
 * Runs the cutting of a whole food as a small state machine, from its release on the board to the
 * report of its slices. OnRelease stores the arm's parts and the listener, and Update then calls
 * Approach each frame until the target and the gripper are in place. ArmTaps subscribes to the two
 * tap actions once, after which Update has nothing to do and each tap goes to Touch. The cutting
 * controller on the pre-cut copy signals the end, which removes the subscriptions and runs Slice.
 * The copy has to be made first, because the approach takes its goals from that controller.
 */
#include "food/SliceableFoodObject.h"

#include "camera/ControllerMoveCamera.h"
#include "food/ControllerCutting.h"
#include "food/PreparedFoodObject.h"
#include "food/SliceFood.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/Knife.h"
#include "hand/Target.h"
#include "platform/assets/Template.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {

// The slicing stage that follows a placing stage; other stages stay as they are.
ControllerScene::Stage SlicingStageOf(ControllerScene::Stage stage) {
  using Stage = ControllerScene::Stage;
  switch (stage) {
    case Stage::PlaceTomatoOnBoard:
      return Stage::SliceTomato;
    case Stage::PlaceOnionOnBoard:
      return Stage::SliceOnion;
    case Stage::PlaceSalamiOnBoard:
      return Stage::SliceSalami;
    default:
      return stage;
  }
}

// Share of the way the approach covers in a frame at 60 fps, and the distance and angle at
// which the arm counts as in place.
constexpr float kApproach = 0.2f;
constexpr float kArrived = 0.1f;
constexpr float kAimed = 1.0f;
// Seconds of approach after which an arrived target is enough: an arm at the end of its
// reach can keep turning the gripper a degree or more a frame, so that the aim never gets
// within `kAimed`; each stroke aims at its own cut anyway. A free approach (the gripper
// also straightening from the hold for half a second) aims well within this.
constexpr float kAimPatience = 1.5f;

}  // namespace

void SliceableFoodObject::OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                                    const Callback& onReleaseListener) {
  // A release that arrives while an approach or a cutting is under way is ignored, so the stored
  // arm and listener are not replaced halfway.
  if (currentState_ != State::Raise) return;
  onReleaseListener_ = onReleaseListener;
  board_ = pointRelease;
  gripPoint_ = &GripPoint::Of(gripPoint);
  target_ = Target::Of(target);
  // The base gets no listener: the stored one is called from Slice, so the gripper does not hear
  // of the release before the cutting is over.
  FoodObject::OnRelease(gripPoint, pointRelease, target, nullptr);
  currentState_ = State::LookAtObject;
  if (target) target->SetKinematic(true);
}

void SliceableFoodObject::Update() {
  if (currentState_ == State::LookAtObject) {
    Approach();
  } else if (currentState_ == State::Slicing) {
    ArmTaps();
  }
}

void SliceableFoodObject::Approach() {
  // The placing is reported first, because MakeSlicedObject changes the task to the slicing stage
  // and the report would then name the wrong one.
  if (isOneInstantiateSlicedObject) {
    ReportStageComplete(TaskForThisObject());
    MakeSlicedObject();
  }
  ControllerCutting* cutting = controllerCutting_.get();
  GripPoint* grip = gripPoint_.get();
  if (!cutting || !grip) return;

  const float dt = Time::DeltaTime();
  const float share = Mathf::FrameShare(kApproach, dt);
  approachSeconds_ += dt;
  // Starts true so that without a target the aim alone decides.
  bool arrived = true;
  if (Target* target = target_.get()) {
    SceneNode& t = target->TargetNode();
    const Vec3 goal = cutting->GetNearPositionTarget();
    t.SetPosition(Vec3::Lerp(t.Position(), goal, share));
    // Measured after the move. From 1 unit away at 60 fps, with the goal at rest, 11 frames leave
    // 0.8^11 = 0.086, which is under 0.1, and the target then jumps the rest.
    arrived = Vec3::Distance(t.Position(), goal) < kArrived;
    if (arrived) t.SetPosition(goal);
  }
  SceneNode& g = grip->Node();
  const Quat look = Quat::LookRotation(cutting->GetTopPointPosition() - g.Position());
  g.SetRotation(Quat::Slerp(g.Rotation(), look, share));
  // After 1.5 seconds an arrived arm that is still 3 degrees off passes as aimed, and the next
  // line closes those 3 degrees at once.
  const bool aimed = Quat::Angle(g.Rotation(), look) < kAimed || (arrived && approachSeconds_ >= kAimPatience);
  if (aimed) g.SetRotation(look);

  if (!arrived || !aimed) return;
  knife_ = grip->ActivateKnife();
  currentState_ = State::Slicing;
}

void SliceableFoodObject::MakeSlicedObject() {
  isOneInstantiateSlicedObject = false;
  SetTaskForThisObject(SlicingStageOf(TaskForThisObject()));
  if (MeshRenderer* renderer = meshRenderer_.get()) renderer->SetEnabled(false);
  // Remembered here and destroyed in Slice, once the cuts are done.
  if (PointMesh* mesh = Node().GetComponentInChildren<PointMesh>()) originalObject = &mesh->Node();
  if (!slicedObjectPrefab) return;  // refused when the level loads; kept safe for code-built foods
  SceneNode* copy = Instantiate(*slicedObjectPrefab, Node().Position(), Node().Rotation(), &Node());
  if (!copy) return;
  slicedObject = copy;
  // The slices are gathered and the completion listener is attached before the copy is switched
  // on.
  slices_.clear();
  for (PreparedFoodObject* slice : copy->GetComponentsInChildren<PreparedFoodObject>()) {
    slices_.emplace_back(slice);
    if (auto* cut = dynamic_cast<SliceFood*>(slice)) cut->KeepOn(board_.get());
  }
  controllerCutting_ = copy->GetComponent<ControllerCutting>();
  if (ControllerCutting* cutting = controllerCutting_.get())
    cutting->onCuttingCompleteListener.Add(*this, [this] { OnCuttingComplete(); });
  copy->SetActive(true);
}

void SliceableFoodObject::ArmTaps() {
  if (Action<>* touch = ControllerHand::Touch()) {
    touchToken_ = touch->Add(*this, [this] { Touch(); });
    touchSubscribed_ = true;
  }
  // The interact button says "cut" while the knife is out, so its taps are strokes too.
  if (Action<>* interact = ControllerHand::Interact()) {
    interactToken_ = interact->Add(*this, [this] { Touch(); });
    interactSubscribed_ = true;
  }
  // Leaving `Slicing` is what keeps Update from arming again: staying in it would add another pair
  // of subscriptions each frame, and one tap would then call Touch several times.
  currentState_ = State::WaitSlicingFinish;
  if (const ControllerCutting* cutting = controllerCutting_.get()) ReportProgress(0, cutting->NumSlice());
}

void SliceableFoodObject::Touch() {
  // From here to the hiding of the mesh, the steps run on every tap, including one that is then
  // dropped because a stroke is under way.
  if (RigidBody* body = rigidbody.get()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
  if (Collider* collider = GetCollider()) collider->SetEnabled(false);
  if (MeshRenderer* renderer = meshRenderer_.get()) renderer->Node().SetActive(false);

  ControllerCutting* cutting = controllerCutting_.get();
  GripPoint* grip = gripPoint_.get();
  if (!isOneSliceComplete || !cutting || !grip) return;
  // Closed before the knife moves and opened again when KnifeUp reports back, so taps from either
  // source during a stroke do not start a second one.
  isOneSliceComplete = false;
  // The callbacks can run after these objects are gone, so they hold references that they test
  // instead of plain pointers.
  const Ref<SliceableFoodObject> self(this);
  const Ref<Knife> knife = knife_;
  const Ref<GripPoint> gripRef(grip);
  const Ref<ControllerCutting> cuttingRef(cutting);
  cutting->KnifeDown(
      *grip,
      [knife] {
        if (knife) knife->Down();
      },
      [self, gripRef, cuttingRef] {
        if (!self || !gripRef || !cuttingRef) return;
        cuttingRef->KnifeUp(*gripRef, self->target_.get(), [self] {
          if (self) self->isOneSliceComplete = true;
        });
      });
  ReportProgress(cutting->CutsDone(), cutting->NumSlice());
}

void SliceableFoodObject::OnCuttingComplete() {
  // The flags tell whether a token was really handed out. Both subscriptions go before Slice, so a
  // later tap cannot start a stroke on a finished food.
  if (touchSubscribed_)
    if (Action<>* touch = ControllerHand::Touch()) *touch -= touchToken_;
  touchSubscribed_ = false;
  if (interactSubscribed_)
    if (Action<>* interact = ControllerHand::Interact()) *interact -= interactToken_;
  interactSubscribed_ = false;
  Slice();
}

void SliceableFoodObject::Slice() {
  if (RigidBody* body = rigidbody.get()) body->SetKinematic(true);
  DeactivateHind();
  if (originalObject) Destroy(originalObject.get());
  if (slicedObject) slicedObject->SetActive(true);
  // Taken out of the member before it is called, so that this release is used up and a later Slice
  // does not repeat it.
  if (Callback release = std::move(onReleaseListener_)) release();
  onReleaseListener_ = nullptr;
  SetMovedState(MovedState::Inactive);
  currentState_ = State::Raise;
  GiveArmBack();
  // Slices that no longer exist are left out. The task is by now the slicing stage, for example
  // `SliceTomato` for a food placed under `PlaceTomatoOnBoard`.
  std::vector<Ref<FoodObject>> slices;
  for (const Ref<PreparedFoodObject>& slice : slices_)
    if (slice) slices.emplace_back(slice.get());
  ReportStageComplete(TaskForThisObject(), slices);
}

void SliceableFoodObject::GiveArmBack() {
  if (Target* target = target_.get()) {
    if (ControllerCutting* cutting = controllerCutting_.get())
      Tweens::Move(&target->TargetNode(), cutting->GetTopPointPosition(), 0.5f);
    // The target stays kinematic until the half-second turn ends, so physics does not disturb the
    // tweens; the reference covers a target destroyed in the meantime.
    const Ref<Target> held(Target::Of(target));
    Tweens::NewSequence().Append(Tweens::LocalRotate(&target->TargetNode(), Vec3::Zero(), 0.5f)).AppendCallback([held] {
      if (held) held->SetKinematic(false);
    });
  }
  if (GripPoint* grip = gripPoint_.get())
    if (ControllerMoveCamera* camera = grip->controllerMoveCamera.get()) camera->LookAtScene();
}

}  // namespace rg
