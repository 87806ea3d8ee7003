/*
 * Takes a food from the grab to the pile. A grab removes it from its group and raises the start
 * height to the lifted panel before the base grab runs. A release is gated by the target's area,
 * then hands the food to the dish set through SetDish, reports the stage and schedules the freeze.
 * Without a dish it ends after the base step.
 */
#include "food/PreparedFoodObject.h"

#include <algorithm>

#include "common/Wait.h"
#include "food/Dish.h"
#include "food/GroupPreparedFoods.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/Target.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace rg {

void PreparedFoodObject::OnAwake() {
  FoodObject::OnAwake();
  SetMeshLayer(ControllerScene::LayerName(ControllerScene::Layer::PackObjectWithShadow));
  if (Scene* scene = GetScene()) _controllerPanelsMoving = scene->FindFirstObjectOfType<ControllerPanelsMoving>();
  _groupPreparedFoods = Node().GetComponentInParent<GroupPreparedFoods>();
}

Dish* PreparedFoodObject::dish() const { return _dish.get(); }
void PreparedFoodObject::SetDish(Dish* dish) { _dish = dish; }

void PreparedFoodObject::SetMeshLayer(const char* layerName) {
  const int layer = Layers::NameToLayer(layerName);
  // A negative index leaves the node on the layer it already has.
  if (MeshRenderer* renderer = _meshRenderer.get(); renderer && layer >= 0) renderer->Node().SetLayer(layer);
}

void PreparedFoodObject::OnGrab(SceneNode& parentTransform, Target* target, Vec3 positionStartGrab) {
  if (GroupPreparedFoods* group = _groupPreparedFoods.get()) group->RemoveFoodObject(*this);
  if (ControllerPanelsMoving* panels = _controllerPanelsMoving.get()) {
    const Vec3 lifted = panels->MovePanelTableToTopDish();
    // The height is only raised: with the panel lifted to 1.1, a grab at 0.8 starts at 1.1 and one
    // at 1.3 stays.
    positionStartGrab.y = std::max(positionStartGrab.y, lifted.y);
  }
  FoodObject::OnGrab(parentTransform, target, positionStartGrab);
}

void PreparedFoodObject::OnRelease(GripPoint& gripPoint, PointRelease* pointRelease, Target* target,
                                   const Callback& onReleaseListener) {
  if (target && target->IsAreaHas()) {
    // Returns before the base release, so the area, the dish and the stage stay as they were.
    if (!target->IsTargetInArea()) return;
    target->RemoveArea();
  }
  FoodObject::OnRelease(gripPoint, pointRelease, target, onReleaseListener);
  Dish* over = _dish.get();
  if (!over) return;
  over->AddFood(*this);
  over->NotifyWhenHandGoesOutBounds();
  ReportStageComplete(TaskForThisObject());
  // The food or its body may be gone when the delay ends, so both are checked again.
  StartRoutine(Wait::ForSeconds(kFreezeDelay, [self = Ref<PreparedFoodObject>(this)] {
    if (!self || !self->rigidbody) return;
    self->rigidbody->SetUseGravity(false);
    self->rigidbody->SetKinematic(true);
  }));
}

}  // namespace rg
