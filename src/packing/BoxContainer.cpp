/*
 * Keeps two tallies of what is inside the trigger: a list of distinct movable objects and a plain
 * number of soft balls. Entering and leaving update them and send their sum through _Input to the
 * label. An entry that meets the target starts a delayed check, which reports the stage complete
 * at most once until Reload.
 */
#include "packing/BoxContainer.h"

#include <algorithm>

#include "level_flow/ChangeStateLevelUtils.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/MovedObject.h"
#include "movable/SoftBall.h"
#include "packing/ControllerPackObjects.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "ui/TextTask.h"

namespace rg {

namespace {
constexpr float kConfirmSeconds = 1.0f;
}  // namespace

void BoxContainer::Start() {
  if (textTask)
    _Input += [label = textTask](int count) {
      if (label) label->OnPackObjectCompleted(count);
    };
  _instance = this;
  // The registry must be stored before the target is worked out, because GetTargetNumPackObjects
  // reads it and gives 0 without it.
  _controllerPackObjects = ControllerPackObjects::Instance();
  targetNumPackObjects = GetTargetNumPackObjects();
}

void BoxContainer::Reload() {
  numberSoftBalls = 0;
  placed.clear();
  isOneTrigger = true;
}

int BoxContainer::GetTargetNumPackObjects() const {
  ControllerPackObjects* registry = _controllerPackObjects.get();
  if (!registry) return 0;
  // With 8 pack objects, among them the soft-ball bag, 2 sprays and 1 scotch object, 8 - 1 - 3
  // leaves a target of 4.
  int count = static_cast<int>(registry->PackObjects().size());
  if (registry->GetContainerSoftBalls()) --count;
  count -= static_cast<int>(registry->GetSprayObjects().size() + registry->GetScotchObjects().size());
  return count;
}

void BoxContainer::SendCount() { _Input.Invoke(numberSoftBalls + PlacedCount()); }

void BoxContainer::OnTriggerEnter(Collider& other) {
  Log::Info("Enter");
  SceneNode& node = other.Node();
  if (MovedObject* object = node.GetComponent<MovedObject>()) {
    const bool known = std::any_of(placed.begin(), placed.end(), [&](const Ref<MovedObject>& p) { return p == object; });
    if (!known) {
      placed.emplace_back(object);
      SendCount();
    }
  }
  if (node.GetComponent<SoftBall>()) {
    ++numberSoftBalls;
    SendCount();
  }
  if (IsTargetAchieved()) StartRoutine(ConfirmAfterWait());
}

void BoxContainer::OnTriggerExit(Collider& other) {
  SceneNode& node = other.Node();
  if (MovedObject* object = node.GetComponent<MovedObject>()) {
    auto it = std::find_if(placed.begin(), placed.end(), [&](const Ref<MovedObject>& p) { return p == object; });
    if (it != placed.end()) {
      placed.erase(it);
      SendCount();
    }
  }
  if (node.GetComponent<SoftBall>()) {
    --numberSoftBalls;
    SendCount();
  }
}

bool BoxContainer::IsTargetAchieved() const {
  // The item count must match exactly, and half of it is needed in balls, rounded up: 4 items need
  // 2 balls, 5 items need 3.
  return PlacedCount() == targetNumPackObjects && static_cast<float>(PlacedCount()) * 0.5f <= static_cast<float>(numberSoftBalls);
}

Routine BoxContainer::ConfirmAfterWait() {
  co_await WaitSeconds{kConfirmSeconds};
  // Several entries can each start a wait, so both conditions are tested again here, and the first
  // wait to pass keeps the others from reporting.
  if (!IsTargetAchieved() || !isOneTrigger) co_return;
  ChangeStateLevelUtils::StageComplete(Node());
  isOneTrigger = false;
}

}  // namespace rg
