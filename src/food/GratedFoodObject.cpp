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
  if (!node.ActiveSelf()) return;
  if (auto* renderer = node.GetComponent<MeshRenderer>()) out.emplace_back(renderer);
  for (const auto& child : node.Children()) CollectSlices(*child, out);
}

}  // namespace

void GratedFoodObject::OnAwake() {
  FoodObject::OnAwake();
  _slices.clear();
  CollectSlices(Node(), _slices);
  if (Scene* scene = GetScene()) _controllerPanelsMoving = scene->FindFirstObjectOfType<ControllerPanelsMoving>();
  rotationEuler = Vec3(0.0f, 90.0f, 0.0f);
}

void GratedFoodObject::OnGrab(SceneNode& parentTransform, Target* target, Vec3 positionStartGrab) {
  if (ControllerPanelsMoving* panels = _controllerPanelsMoving.get()) {
    const Vec3 raised = panels->MovePanelTableToTarget();
    positionStartGrab.y = std::max(positionStartGrab.y, raised.y);
  }
  FoodObject::OnGrab(parentTransform, target, positionStartGrab);
}

void GratedFoodObject::Raise(GripPoint& gripPoint, Target* target) {
  if (_currentState == State::None) {
    FoodObject::Raise(gripPoint, target);
    return;
  }
  SceneNode& grip = gripPoint.Node();
  grip.SetRotation(Quat::Slerp(grip.Rotation(), HoldingRotation(), SmoothingShare(10.0f)));
}

void GratedFoodObject::StartGrate(GripPoint& gripPoint, Target* target, Dish& dish, SceneNode& transformTrigger) {
  if (_currentState != State::None || _isGrateOver || !target) return;
  auto* point = transformTrigger.GetComponentInChildren<PointReleaseCheese>();
  if (!point) {
    // Refused when the level loads; a block built in code just stays in the gripper.
    Log::Error("GratedFoodObject " + Node().Name() + ": no PointReleaseCheese below " + transformTrigger.Name());
    return;
  }
  _dish = &dish;
  _gripPoint = &gripPoint;
  _target = target;
  _currentState = State::StartGrate;
  target->SetKinematic(true);

  _pointReleaseCheese = point;
  _transformTriggerPosition = point->Node().Position();
  if (auto* graterMesh = point->Node().GetComponentInChildren<MeshRenderer>()) _grater = &graterMesh->Node();
  if (SceneNode* grater = _grater.get()) Tweens::Scale(grater, 1.0f, kGrowSeconds);

  // From now on the target rides on the release point as it walks its path.
  target->Node().SetParent(&point->Node(), true);
  const Ref<GratedFoodObject> self(this);
  Tweens::NewSequence()
      .Append(Tweens::Move(&target->Node(), _transformTriggerPosition, kGrowSeconds))
      .AppendCallback([self] {
        if (!self) return;
        self->_gratedController = std::make_unique<GraterController>(
            *self, self->_dish.get(), self->gratedCheese, self->_grater.get(), self->_slices, [self] {
              if (self) self->_isGrateComplete = true;
            });
        self->_currentState = State::Grate;
      });
}

void GratedFoodObject::Update() {
  if (_currentState == State::Grate) {
    _currentState = State::WaitGrateFinish;
    ArmTaps();
  } else if (_currentState == State::WaitGrateFinish && _isGrateComplete && ControllerHand::IsJoystickUp()) {
    FinishGrate();
  }
}

void GratedFoodObject::ArmTaps() {
  if (_tapsSubscribed) return;
  Action<>* touch = ControllerHand::Touch();
  Action<>* interact = ControllerHand::Interact();  // the same swipe area owns both
  if (!touch || !interact) return;
  _touchToken = touch->Add(*this, [this] { Touch(); });
  // The interact button says "grate" now: its taps are strokes too. A stroke under way
  // ignores further taps, so a tap reaching both actions still makes one stroke.
  _interactToken = interact->Add(*this, [this] { Touch(); });
  _tapsSubscribed = true;
}

void GratedFoodObject::DisarmTaps() {
  if (!_tapsSubscribed) return;
  if (Action<>* touch = ControllerHand::Touch()) *touch -= _touchToken;
  if (Action<>* interact = ControllerHand::Interact()) *interact -= _interactToken;
  _tapsSubscribed = false;
}

void GratedFoodObject::FinishGrate() {
  Log::Info("Complete");
  _currentState = State::None;
  _isGrateOver = true;
  if (Target* target = _target.get()) target->SetKinematic(false);
  _isGrateComplete = false;
  if (GripPoint* grip = _gripPoint.get()) grip->SetState(GripPointState::Release);
}

bool GratedFoodObject::TakesStroke() const {
  return _currentState == State::WaitGrateFinish && isOneGrateComplete && !_isGrateComplete && _gratedController &&
         _target;
}

void GratedFoodObject::Touch() {
  Target* target = _target.get();
  if (!isOneGrateComplete || !_gratedController || !target) return;
  Log::Info("Touch");
  isOneGrateComplete = false;
  const Vec3 positionTrigger = _transformTriggerPosition;
  _gratedController->ObjectUp(*target, positionTrigger, [self = Ref<GratedFoodObject>(this), positionTrigger] {
    if (self) self->StrokeDown(positionTrigger);
  });
}

void GratedFoodObject::StrokeDown(Vec3 positionTrigger) {
  Target* target = _target.get();
  if (!target || !_gratedController) return;
  _gratedController->ObjectDown(*target, positionTrigger, [self = Ref<GratedFoodObject>(this)] {
    if (self) self->MoveToNextPoint();
  });
}

void GratedFoodObject::MoveToNextPoint() {
  if (PointReleaseCheese* point = _pointReleaseCheese.get()) {
    _transformTriggerPosition = point->GetNextPosition();
    Tweens::Move(&point->Node(), _transformTriggerPosition, GraterController::kStrokeSeconds);
  }
  StartRoutine(Wait::ForSeconds(GraterController::kStrokeSeconds, [self = Ref<GratedFoodObject>(this)] {
    if (self) self->isOneGrateComplete = true;
  }));
}

void GratedFoodObject::OnRelease(GripPoint& gripPoint, PointRelease*, Target*, const Callback& onReleaseListener) {
  if (_isReleased) return;
  _isReleased = true;
  DisarmTaps();
  SetMovedState(MovedState::Inactive);
  GripPoint* grip = _gripPoint ? _gripPoint.get() : &gripPoint;
  Tweens::LocalRotate(&grip->Node(), Vec3::Zero(), kGrowSeconds);
  if (SceneNode* grater = _grater.get()) Tweens::Scale(grater, 0.0f, kGrowSeconds);
  ReportStageComplete(TaskForThisObject());
  const Ref<GratedFoodObject> self(this);
  Tweens::NewSequence().Append(Tweens::Scale(&Node(), 0.0f, kGrowSeconds)).AppendCallback([self] {
    if (self) Destroy(&self->Node());
  });
  if (onReleaseListener) onReleaseListener();
}

}  // namespace rg
