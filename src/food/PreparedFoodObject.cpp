#include "food/PreparedFoodObject.h"

#include <algorithm>

#include "common/Wait.h"
#include "food/Dish.h"
#include "food/GroupPreparedFoods.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/Target.h"
#include "platform/core/Log.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace rg {

void PreparedFoodObject::OnAwake() {
  FoodObject::OnAwake();
  SetMeshLayer(ControllerScene::LayerName(ControllerScene::Layer::PackObjectWithShadow));
  if (Scene* scene = GetScene()) controllerPanelsMoving_ = scene->FindFirstObjectOfType<ControllerPanelsMoving>();
  groupPreparedFoods_ = Node().GetComponentInParent<GroupPreparedFoods>();
}

Dish* PreparedFoodObject::dish() const { return dish_.get(); }
void PreparedFoodObject::SetDish(Dish* dish) { dish_ = dish; }

void PreparedFoodObject::SetMeshLayer(const char* layerName) {
  const int layer = Layers::NameToLayer(layerName);
  if (MeshRenderer* renderer = meshRenderer_.get(); renderer && layer >= 0) renderer->Node().SetLayer(layer);
}

void PreparedFoodObject::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  if (GroupPreparedFoods* group = groupPreparedFoods_.get()) group->RemoveFoodObject(*this);
  if (ControllerPanelsMoving* panels = controllerPanelsMoving_.get()) {
    const Vec3 lifted = panels->MovePanelTableToTopDish();
    positionStartGrab.y = std::max(positionStartGrab.y, lifted.y);
  }
  FoodObject::OnGrab(parentTransform, target, positionStartGrab);
}

void PreparedFoodObject::OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                                   const Callback& onReleaseListener) {
  // Over the dish the target moves in its area mode: the food drops once it is inside.
  if (Target* steered = Target::Of(target); steered && steered->IsAreaHas()) {
    if (!steered->IsTargetInArea()) return;
    steered->RemoveArea();
  }
  Dish* over = dish_.get();
  // The food drops onto its spot on the pile wherever on the gripper it hangs.
  if (over) AlignOver(over->PileAxis() + Vec3(placeOffset.x, 0.0f, placeOffset.y));
  FoodObject::OnRelease(gripPoint, pointRelease, target, onReleaseListener);
  if (!over) {
    // Let go away from the dish it counts for nothing: in play again, back at its start
    // once it comes to rest.
    SetMovedState(MovedState::Active);
    WatchDrop(nullptr);
    return;
  }
  over->NotifyWhenHandGoesOutBounds();
  // Straight down onto the pile, level: a food sliding off a high pile would not count.
  if (RigidBody* body = rigidbody.get()) {
    freeConstraints_ = body->Constraints();
    body->SetConstraints(freeConstraints_ | kDropConstraints);
  }
  StartRoutine(Wait::ForSeconds(kFreezeDelay, [self = Ref<PreparedFoodObject>(this), dish = Ref<Dish>(over)] {
    if (self) self->Land(dish.get());
  }));
}

void PreparedFoodObject::AlignOver(Vec3 axis) {
  const Vec3 at = Node().Position();
  Node().SetPosition(Vec3(axis.x, at.y, axis.z));
}

void PreparedFoodObject::Land(Dish* dish) {
  if (RigidBody* body = rigidbody.get()) body->SetConstraints(freeConstraints_);
  if (!dish || !dish->RestsOnPile(*this)) {
    Log::Info(Log::Cat("'", Node().Path(), "' did not land on the pile; it goes back to its start"));
    Spawn();
    return;
  }
  if (RigidBody* body = rigidbody.get()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  dish->AddFood(*this);
  ReportStageComplete(TaskForThisObject());
}

}  // namespace rg
