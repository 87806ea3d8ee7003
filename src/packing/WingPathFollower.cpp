#include "packing/WingPathFollower.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// The fraction at which a held wing counts as pushed shut.
constexpr float kClosedFraction = 0.2f;
// Seconds of a full-strength push across the whole path.
constexpr float kPushSecondsPerPath = 2.5f;
}  // namespace

void WingPathFollower::Start() {
  if (!bezierPath) return;
  bezierPath->PathUpdated.Add(*this, [this] { OnPathChanged(); });
}

void WingPathFollower::OnPathChanged() {
  if (bezierPath) distanceTravelled = bezierPath->GetClosestDistanceAlongPath(Node().Position());
}

void WingPathFollower::GoToEnd(float newSpeed) {
  _state = State::GoToEnd;
  speed = newSpeed;
}

void WingPathFollower::GoToStart() { _state = State::GoToStart; }

void WingPathFollower::AddDistance(float deltaDistance, std::function<void()> triggerClosed) {
  persentTraveledDistance =
      std::clamp(persentTraveledDistance + Time::DeltaTime() * deltaDistance / -kPushSecondsPerPath, 0.0f, 1.0f);
  _triggerClosed = std::move(triggerClosed);
}

bool WingPathFollower::IsShut() const {
  return persentTraveledDistance <= kClosedFraction && _state != State::GoToEnd;
}

void WingPathFollower::Update() {
  BezierPath* path = bezierPath.get();
  if (!path || _state == State::None) return;
  maxDistance = path->Length();
  switch (_state) {
    case State::GoToTarget:
      if (persentTraveledDistance <= kClosedFraction) {
        if (_triggerClosed)
          _triggerClosed();
        else
          Log::Info("TriggerNull");
      }
      distanceTravelled = persentTraveledDistance * maxDistance;
      break;
    case State::GoToEnd:
      distanceTravelled += speed * Time::DeltaTime();
      persentTraveledDistance = maxDistance > 0 ? distanceTravelled / maxDistance : 1.0f;
      if (distanceTravelled > maxDistance) {
        _state = State::GoToTarget;
        distanceTravelled = maxDistance;
      }
      break;
    case State::GoToStart:
      if (distanceTravelled > 0) {
        distanceTravelled -= speed * Time::DeltaTime();
        persentTraveledDistance = maxDistance > 0 ? distanceTravelled / maxDistance : 0.0f;
      }
      break;
    case State::None:
    case State::Closed:
      break;
  }
  Node().SetPositionAndRotation(path->GetPointAtDistance(distanceTravelled, endOfPathInstruction),
                                path->GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
}

}  // namespace rg
