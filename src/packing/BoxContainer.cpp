/*
 * Decides when the box is filled. Trigger events keep the list of items inside and the soft-ball
 * tally, while Update polls for items being let go, which raises no trigger event. Both lead to
 * CheckCompletion, which starts a one-second wait; the target must still be met after it before
 * the stage is reported complete. Meanwhile FixedUpdate sends back items that came to rest
 * outside. Start must find the registry before it counts the target, and Reload re-arms the single
 * report.
 */
#include "packing/BoxContainer.h"

#include <algorithm>

#include "level_flow/ChangeStateLevelUtils.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/MovedObject.h"
#include "movable/SoftBall.h"
#include "packing/ControllerPackObjects.h"
#include "packing/IPackedCountListener.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
constexpr float kConfirmSeconds = 1.0f;

// An item is packed once the gripper has let go of it: out of play, its body free. Until the
// drop its body is still carried, kinematic, under the gripper.
bool IsLetGo(const MovedObject& item) {
  if (item.movedState() != MovedState::Inactive) return false;
  const RigidBody* body = item.Node().GetComponent<RigidBody>();
  return !body || !body->IsKinematic();
}
}  // namespace

void BoxContainer::Start() {
  if (textTask)
    _Input += [label = textTask](int packed, int target) {
      if (label) label->OnPackObjectCompleted(packed, target);
    };
  if (textTask)
    _softBalls += [label = textTask](int balls, int needed) {
      if (label) label->OnSoftBallsPacked(balls, needed);
    };
  if (Scene* scene = GetScene()) SceneSingleton<BoxContainer>::Register(*scene, this);
  controllerPackObjects_ = ControllerPackObjects::Instance();
  targetNumPackObjects = GetTargetNumPackObjects();
}

void BoxContainer::Reload() {
  numberSoftBalls = 0;
  // An item is listed again only by a new trigger entry; the target itself is kept from Start.
  placed.clear();
  packedSeen_ = 0;
  isOneTrigger = true;
  SendCount();
  SendSoftBalls();
}

int BoxContainer::GetTargetNumPackObjects() const {
  ControllerPackObjects* registry = controllerPackObjects_.get();
  if (!registry) return 0;
  // For instance, 8 registered objects with a soft-ball bag, one spray and one scotch object leave
  // 8 - 1 - 2 = 5. The subtraction relies on these being listed in PackObjects too.
  int count = static_cast<int>(registry->PackObjects().size());
  if (registry->GetContainerSoftBalls()) --count;
  count -= static_cast<int>(registry->GetSprayObjects().size() + registry->GetScotchObjects().size());
  return count;
}

void BoxContainer::SendCount() { _Input.Invoke(packedSeen_, targetNumPackObjects); }

void BoxContainer::SendSoftBalls() {
  ControllerPackObjects* registry = controllerPackObjects_.get();
  if (registry && registry->GetContainerSoftBalls()) _softBalls.Invoke(numberSoftBalls, SoftBallsNeeded());
}

int BoxContainer::SoftBallsNeeded() const { return (targetNumPackObjects + 1) / 2; }

void BoxContainer::OnTriggerEnter(Collider& other) {
  Log::Info("Enter");
  SceneNode& node = other.Node();
  if (MovedObject* object = node.GetComponent<MovedObject>()) {
    // A second entry of the same object must not add it twice, or PackedCount would run too high
    // and miss the exact target.
    if (!IsPlaced(*object)) placed.emplace_back(object);
  }
  if (node.GetComponent<SoftBall>()) {
    ++numberSoftBalls;
    SendSoftBalls();
  }
  CheckCompletion();
}

void BoxContainer::Update() {
  const int packed = PackedCount();
  if (packed == packedSeen_) return;
  // Stored first because SendCount sends packedSeen_.
  packedSeen_ = packed;
  SendCount();
  CheckCompletion();
}

void BoxContainer::FixedUpdate() {
  const ControllerPackObjects* registry = controllerPackObjects_.get();
  if (!registry || !isOneTrigger) return;
  const auto& objects = registry->PackObjects();
  // Timers match registry objects by position; resizing keeps the running ones and starts added
  // ones at zero.
  restingOutside_.resize(objects.size(), 0.0f);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    MovedObject* item = objects[i].get();
    const RigidBody* body = item ? item->Node().GetComponent<RigidBody>() : nullptr;
    const bool restingOutside = body && ControllerPackObjects::IsPackObject(*item) && IsLetGo(*item) &&
                                !IsPlaced(*item) && body->Velocity().Magnitude() < MovedObject::kRestingSpeed;
    // One step of being held, placed or moving too fast puts the timer back to zero, so only
    // unbroken rest counts.
    restingOutside_[i] = restingOutside ? restingOutside_[i] + Time::FixedDeltaTime() : 0.0f;
    if (restingOutside_[i] < MovedObject::kRestingSeconds) continue;
    restingOutside_[i] = 0;
    Log::Info(Log::Cat("'", item->Node().Path(), "' came to rest outside the box; it goes back to its start"));
    item->Spawn();
  }
}

bool BoxContainer::IsPlaced(const MovedObject& object) const {
  return std::any_of(placed.begin(), placed.end(), [&](const Ref<MovedObject>& p) { return p.get() == &object; });
}

void BoxContainer::CheckCompletion() {
  // Several waits can run at once, since each check that meets the target starts one; isOneTrigger
  // keeps the later ones from reporting again.
  if (IsTargetAchieved()) StartRoutine(ConfirmAfterWait());
}

void BoxContainer::OnTriggerExit(Collider& other) {
  SceneNode& node = other.Node();
  if (MovedObject* object = node.GetComponent<MovedObject>()) {
    auto it = std::find_if(placed.begin(), placed.end(), [&](const Ref<MovedObject>& p) { return p == object; });
    if (it != placed.end()) placed.erase(it);
  }
  if (node.GetComponent<SoftBall>()) {
    --numberSoftBalls;
    SendSoftBalls();
  }
}

int BoxContainer::PackedCount() const {
  return static_cast<int>(std::count_if(placed.begin(), placed.end(), [](const Ref<MovedObject>& p) {
    return p && ControllerPackObjects::IsPackObject(*p) && IsLetGo(*p);
  }));
}

bool BoxContainer::IsTargetAchieved() const {
  const int packed = PackedCount();
  // The packed count must equal the target exactly. With 5 items, 2.5 <= balls needs 3 balls, the
  // same number SoftBallsNeeded gives: (5 + 1) / 2 = 3.
  return packed == targetNumPackObjects && static_cast<float>(packed) * 0.5f <= static_cast<float>(numberSoftBalls);
}

Routine BoxContainer::ConfirmAfterWait() {
  co_await WaitSeconds{kConfirmSeconds};
  if (!IsTargetAchieved() || !isOneTrigger) co_return;
  ChangeStateLevelUtils::StageComplete(Node());
  isOneTrigger = false;
}

}  // namespace rg
