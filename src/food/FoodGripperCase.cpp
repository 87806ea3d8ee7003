#include "food/FoodGripperCase.h"

#include "camera/ControllerMoveCamera.h"
#include "food/CuttingBoard.h"
#include "food/Dish.h"
#include "food/PreparedFoodObject.h"
#include "food/SliceableFoodObject.h"
#include "food/StackPreparedFoodObject.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "movable/PointRelease.h"
#include "platform/core/Log.h"

namespace rg {

namespace {

PreparedFoodObject* AsPreparedFood(IMovedObject* object) { return dynamic_cast<PreparedFoodObject*>(object); }

// The gripper carries its object: grabbed and not yet let go. The dish's rules apply only
// then, so that a food being taken next to the dish is not sent to a release it never had.
bool Carries(const GripPoint& gripPoint, bool releasing) {
  // Leaving the dish passes releasing as true, so a food in the middle of its release is also
  // detached from the dish; entering does not count that state.
  const GripPointState state = gripPoint.state();
  return state == GripPointState::Raise || state == GripPointState::ReadyToRelease ||
         (releasing && state == GripPointState::Release);
}

// The dish on `other` or on its parent.
Dish* DishAt(SceneNode& other) {
  // The collider that was met may sit on a child of the dish, but only one level up is searched.
  if (auto* dish = other.GetComponent<Dish>()) return dish;
  return other.Parent() ? other.Parent()->GetComponent<Dish>() : nullptr;
}

// Whether `node` is the dish or one of its parts.
bool IsPartOfDish(const SceneNode& node) {
  return node.GetComponent<Dish>() || (node.Parent() && node.Parent()->GetComponent<Dish>());
}

// A stack drops its slices one by one onto the dish it was first let go over; any other
// release point would take them with nothing to land on and still end its stage.
bool IsStackAwayFromDish(const IMovedObject& current, const PointRelease& release) {
  return dynamic_cast<const StackPreparedFoodObject*>(&current) && !IsPartOfDish(release.Node());
}

// Area mode around the dish's basis.
void AreaModeOver(GripPoint& gripPoint, Dish& dish) {
  Target* target = gripPoint.GetTarget();
  BasisOfDish* basis = dish.BasisOfDish();
  if (target && basis) target->SetSphereAreaMoving(&dish, basis->Node().Position(), dish.Radius());
}

void LookAt(GripPoint& gripPoint, bool dish) {
  ControllerMoveCamera* camera = gripPoint.controllerMoveCamera.get();
  if (!camera) return;
  if (dish)
    camera->LookAtDish();
  else
    camera->LookAtScene();
}

void SetSpeed(GripPoint& gripPoint, bool slow) {
  Target* target = gripPoint.GetTarget();
  if (!target) return;
  if (slow)
    target->SetSpeedSlow();
  else
    target->SetSpeedNormal();
}

}  // namespace

bool FoodGripperCase::OnContactCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) {
  if (PreparedFoodObject* food = AsPreparedFood(&current)) return OverDish(gripPoint, *food, other);
  if (!dynamic_cast<SliceableFoodObject*>(&current)) return false;
  auto* board = other.GetComponent<CuttingBoardRelease>();
  if (!board) return false;
  gripPoint.SetCurrentPointRelease(board);
  gripPoint.ReadyToRelease();
  return true;
}

bool FoodGripperCase::OverDish(GripPoint& gripPoint, PreparedFoodObject& food, SceneNode& other) {
  Dish* dish = DishAt(other);
  if (!dish) return false;
  // The dish's own release point is where the food is let go, but only with the dish's rules.
  if (auto* release = other.GetComponent<PointRelease>()) gripPoint.SetCurrentPointRelease(release);
  if (gripPoint.state() != GripPointState::Raise) return true;
  gripPoint.SetState(GripPointState::ReadyToRelease);
  AreaModeOver(gripPoint, *dish);
  food.SetDish(dish);
  return true;
}

bool FoodGripperCase::RefusesRelease(GripPoint&, IMovedObject& current, PointRelease& release) {
  const bool board = dynamic_cast<CuttingBoardRelease*>(&release) != nullptr;
  // A whole food is sliced where it is let go: anywhere but the board its slices would be
  // out of reach (the board itself is taken by the contact rule before this one).
  if (dynamic_cast<SliceableFoodObject*>(&current)) return !board;
  if (IsStackAwayFromDish(current, release)) return true;
  if (!board || !AsPreparedFood(&current)) return false;
  Log::Info("isPreparedFood");
  return true;
}

std::optional<bool> FoodGripperCase::MarksRelease(const IMovedObject& current, const PointRelease& release) const {
  const bool board = dynamic_cast<const CuttingBoardRelease*>(&release) != nullptr;
  // A whole food goes to the board to be sliced; a prepared one anywhere but there.
  if (dynamic_cast<const SliceableFoodObject*>(&current)) return board;
  if (IsStackAwayFromDish(current, release)) return false;
  if (dynamic_cast<const PreparedFoodObject*>(&current)) return !board;
  return std::nullopt;
}

bool FoodGripperCase::OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) {
  if (AsPreparedFood(&current) && gripPoint.state() == GripPointState::Raise &&
      other.GetComponent<DishAreaForCamera>()) {
    SetSpeed(gripPoint, true);
    LookAt(gripPoint, true);
  }
  return false;  // the dish rules still apply to the same entry
}

bool FoodGripperCase::OnEnter(GripPoint& gripPoint, SceneNode& other) {
  Dish* dish = DishAt(other);
  if (!dish) return false;
  const auto stage = gripPoint.GetStage();
  // In these stages the area mode starts whatever the gripper holds, with no change to its state
  // or to a food.
  if (stage == ControllerScene::Stage::FryCutlet || stage == ControllerScene::Stage::FryPizza) {
    AreaModeOver(gripPoint, *dish);
    return true;
  }
  PreparedFoodObject* food = AsPreparedFood(gripPoint.CurrentObject());
  if (!food) return false;
  // The entry counts as handled even though nothing changes, since a food still being grabbed must
  // not become ready to release.
  if (!Carries(gripPoint, false)) return true;
  gripPoint.SetState(GripPointState::ReadyToRelease);
  AreaModeOver(gripPoint, *dish);
  food->SetDish(dish);
  return true;
}

bool FoodGripperCase::OnExit(GripPoint& gripPoint, SceneNode& other) {
  IMovedObject* current = gripPoint.CurrentObject();
  PreparedFoodObject* food = AsPreparedFood(current);
  if (food && gripPoint.state() == GripPointState::Raise && other.GetComponent<DishAreaForCamera>()) {
    SetSpeed(gripPoint, false);
    LookAt(gripPoint, false);
  }
  if (!DishAt(other)) return false;
  if (!current) return true;
  if (!food) return false;
  // A part of the dish (its surface, its release point) left while the gripper is still in
  // the dish's volume changes nothing: only the volume's exit ends the release over it.
  if (!Carries(gripPoint, true) || !other.GetComponent<Dish>()) return true;
  gripPoint.SetState(GripPointState::Raise);
  food->SetDish(nullptr);
  // Away from the dish the arm moves at its own pace again, and a release elsewhere does
  // not wait for the target to come back into the dish's area.
  if (Target* target = gripPoint.GetTarget()) target->RemoveArea();
  return true;
}

void FoodGripperCase::AfterRelease(GripPoint& gripPoint, IMovedObject& released) {
  // OnExit restores speed and camera only while a prepared food is held in Raise, so a food let go
  // inside the area needs the same reset here.
  if (!AsPreparedFood(&released)) return;
  SetSpeed(gripPoint, false);
  LookAt(gripPoint, false);
}

}  // namespace rg
