/*
 * Runs a block of cheese from the grab to its removal. Entering a dish binds the gripper, target
 * and release point and grows the grater; a tween callback then makes the stroke controller, and
 * the next update subscribes the taps. A tap chains an up move, a down move and a step along the
 * path through callbacks, with isOneGrateComplete false throughout so that strokes never overlap.
 * When the controller reports the end and the stick is let go, the gripper is set to release, and
 * OnRelease shrinks and destroys the block.
 */
#include "food/GratedFoodObject.h"

#include <algorithm>

#include "common/Wait.h"
#include "food/Dish.h"
#include "food/PointReleaseCheese.h"
#include "hand/ControllerHand.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {

// The mesh renderers on nodes switched on themselves at and below `node`, in hierarchy
// order. The node's own flags decide: a block made from a template is collected while it
// is being woken, before its nodes count as active in the scene.
void CollectSlices(const SceneNode& node, std::vector<Ref<MeshRenderer>>& out) {
  // An inactive node hides its whole subtree. The order of the result matters: strokes take slices
  // from the back, so the last renderer found is the first to go.
  if (!node.ActiveSelf()) return;
  if (auto* renderer = node.GetComponent<MeshRenderer>()) out.emplace_back(renderer);
  for (const auto& child : node.Children()) CollectSlices(*child, out);
}

}  // namespace

void GratedFoodObject::OnAwake() {
  FoodObject::OnAwake();
  slices_.clear();
  CollectSlices(Node(), slices_);
  if (Scene* scene = GetScene()) controllerPanelsMoving_ = scene->FindFirstObjectOfType<ControllerPanelsMoving>();
  rotationEuler = Vec3(0.0f, 90.0f, 0.0f);
}

void GratedFoodObject::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  if (ControllerPanelsMoving* panels = controllerPanelsMoving_.get()) {
    const Vec3 raised = panels->MovePanelTableToTarget();
    // Only the height is raised: a grab at 0.3 with the panel's place at 0.5 starts from 0.5,
    // while a grab at 0.7 keeps its own height.
    positionStartGrab.y = std::max(positionStartGrab.y, raised.y);
  }
  FoodObject::OnGrab(parentTransform, target, positionStartGrab);
}

void GratedFoodObject::Raise(IGripper& gripPoint, IGripTarget* target) {
  // None holds both before the grating and after FinishGrate, so the base turn applies in both.
  if (currentState_ == State::None) {
    FoodObject::Raise(gripPoint, target);
    return;
  }
  SceneNode& grip = gripPoint.GripperNode();
  grip.SetRotation(Quat::Slerp(grip.Rotation(), HoldingRotation(), SmoothingShare(10.0f)));
}

void GratedFoodObject::StartGrate(GripPoint& gripPoint, Target* target, Dish& dish, SceneNode& transformTrigger) {
  // isGrateOver_ is needed beside the state: FinishGrate sets the state back to None, which alone
  // would let a finished block start again.
  if (currentState_ != State::None || isGrateOver_ || !target) return;
  // Looked up before anything is stored, so a refusal leaves the block in None and a later entry
  // can still succeed.
  auto* point = transformTrigger.GetComponentInChildren<PointReleaseCheese>();
  if (!point) {
    // Refused when the level loads; a block built in code just stays in the gripper.
    Log::Error("GratedFoodObject " + Node().Name() + ": no PointReleaseCheese below " + transformTrigger.Name());
    return;
  }
  dish_ = &dish;
  gripPoint_ = &gripPoint;
  target_ = target;
  // Bars a second entry while the opening tweens run; Update does nothing in this state.
  currentState_ = State::StartGrate;
  target->SetKinematic(true);

  pointReleaseCheese_ = point;
  transformTriggerPosition_ = point->Node().Position();
  if (auto* graterMesh = point->Node().GetComponentInChildren<MeshRenderer>()) grater_ = &graterMesh->Node();
  if (SceneNode* grater = grater_.get()) Tweens::Scale(grater, 1.0f, kGrowSeconds);

  // From now on the target rides on the release point as it walks its path.
  target->TargetNode().SetParent(&point->Node(), true);
  const Ref<GratedFoodObject> self(this);
  Tweens::NewSequence()
      .Append(Tweens::Move(&target->TargetNode(), transformTriggerPosition_, kGrowSeconds))
      .AppendCallback([self] {
        if (!self) return;
        // The controller keeps its own copy of the slices, so the block's list stays at full
        // length while strokes shorten the copy.
        self->gratedController_ = std::make_unique<GraterController>(*self, self->dish_.get(), self->gratedCheese,
                                                                     self->grater_.get(), self->slices_, [self] {
                                                                       if (self) self->isGrateComplete_ = true;
                                                                     });
        self->currentState_ = State::Grate;
        self->ReportStrokes();
      });
}

void GratedFoodObject::Update() {
  if (currentState_ == State::Grate) {
    // Grate lasts only until this update, so the taps are subscribed once and only after the
    // controller exists.
    currentState_ = State::WaitGrateFinish;
    ArmTaps();
  } else if (currentState_ == State::WaitGrateFinish && isGrateComplete_ && ControllerHand::IsJoystickUp()) {
    FinishGrate();
  }
}

void GratedFoodObject::ArmTaps() {
  // A second subscription would overwrite the tokens that DisarmTaps needs to remove the first.
  if (tapsSubscribed_) return;
  Action<>* touch = ControllerHand::Touch();
  Action<>* interact = ControllerHand::Interact();  // the same swipe area owns both
  if (!touch || !interact) return;
  touchToken_ = touch->Add(*this, [this] { Touch(); });
  // The interact button says "grate" now: its taps are strokes too. A stroke under way
  // ignores further taps, so a tap reaching both actions still makes one stroke.
  interactToken_ = interact->Add(*this, [this] { Touch(); });
  tapsSubscribed_ = true;
}

void GratedFoodObject::DisarmTaps() {
  if (!tapsSubscribed_) return;
  if (Action<>* touch = ControllerHand::Touch()) *touch -= touchToken_;
  if (Action<>* interact = ControllerHand::Interact()) *interact -= interactToken_;
  tapsSubscribed_ = false;
}

void GratedFoodObject::FinishGrate() {
  Log::Info("Complete");
  currentState_ = State::None;
  isGrateOver_ = true;
  if (Target* target = target_.get()) target->SetKinematic(false);
  isGrateComplete_ = false;
  if (GripPoint* grip = gripPoint_.get()) grip->SetState(GripPointState::Release);
}

bool GratedFoodObject::TakesStroke() const {
  return currentState_ == State::WaitGrateFinish && isOneGrateComplete && !isGrateComplete_ && gratedController_ &&
         target_;
}

void GratedFoodObject::Touch() {
  Target* target = target_.get();
  if (!isOneGrateComplete || !gratedController_ || !target) return;
  Log::Info("Touch");
  // Stays false for about 0.6 s: 0.2 up, 0.2 down and 0.2 along the path. The closing tap never
  // sets it back, so no stroke follows it.
  isOneGrateComplete = false;
  const Vec3 positionTrigger = transformTriggerPosition_;
  gratedController_->ObjectUp(*target, positionTrigger, [self = Ref<GratedFoodObject>(this), positionTrigger] {
    if (self) self->StrokeDown(positionTrigger);
  });
}

// The total comes from the block's own list, which strokes do not shorten: five slices report from
// 0 of 4 up to 4 of 4. With no slices the total is held at zero instead of minus one.
void GratedFoodObject::ReportStrokes() {
  // Each down-stroke rubs one slice off, while two or more are left.
  ReportProgress(strokesDone_, std::max(static_cast<int>(slices_.size()) - 1, 0));
}

void GratedFoodObject::StrokeDown(Vec3 positionTrigger) {
  Target* target = target_.get();
  if (!target || !gratedController_) return;
  // Repeats the tests of ObjectDown and must come before it, since that call sets the state to
  // Down. The closing tap, with one slice left, is therefore not counted.
  if (gratedController_->GetState() == GraterController::State::Up && gratedController_->Slices().size() >= 2) {
    ++strokesDone_;
    ReportStrokes();
  }
  gratedController_->ObjectDown(*target, positionTrigger, [self = Ref<GratedFoodObject>(this)] {
    if (self) self->MoveToNextPoint();
  });
}

void GratedFoodObject::MoveToNextPoint() {
  if (PointReleaseCheese* point = pointReleaseCheese_.get()) {
    transformTriggerPosition_ = point->GetNextPosition();
    Tweens::Move(&point->Node(), transformTriggerPosition_, GraterController::kStrokeSeconds);
  }
  // The wait matches the length of the move, so the next stroke starts with the release point at
  // its new place. It runs without a release point too; otherwise taps would stay blocked.
  StartRoutine(Wait::ForSeconds(GraterController::kStrokeSeconds, [self = Ref<GratedFoodObject>(this)] {
    if (self) self->isOneGrateComplete = true;
  }));
}

void GratedFoodObject::OnRelease(IGripper& gripPoint, PointRelease*, IGripTarget*, const Callback& onReleaseListener) {
  // A second call would report the stage twice.
  if (isReleased_) return;
  isReleased_ = true;
  DisarmTaps();
  SetMovedState(MovedState::Inactive);
  // A block let go before any grating has no stored gripper, so the one passed in is used.
  GripPoint* grip = gripPoint_ ? gripPoint_.get() : &GripPoint::Of(gripPoint);
  Tweens::LocalRotate(&grip->Node(), Vec3::Zero(), kGrowSeconds);
  if (SceneNode* grater = grater_.get()) Tweens::Scale(grater, 0.0f, kGrowSeconds);
  ReportStageComplete(TaskForThisObject());
  const Ref<GratedFoodObject> self(this);
  Tweens::NewSequence().Append(Tweens::Scale(&Node(), 0.0f, kGrowSeconds)).AppendCallback([self] {
    if (self) Destroy(&self->Node());
  });
  // Called at once, while the block is still shrinking; its node is destroyed only after
  // kGrowSeconds.
  if (onReleaseListener) onReleaseListener();
}

}  // namespace rg
