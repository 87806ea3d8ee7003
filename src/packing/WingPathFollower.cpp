/*
 * Moves a node along a Bezier path, either over time at a set speed or by a fraction that pushes
 * lower. GoToEnd runs until the distance passes the path's length, then switches to GoToTarget,
 * where the fraction from AddDistance places the node. Distance and fraction describe the same
 * position, and Update derives one from the other depending on the state.
 */
#include "packing/WingPathFollower.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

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
  state_ = State::GoToEnd;
  speed = newSpeed;
}

void WingPathFollower::GoToStart() { state_ = State::GoToStart; }

void WingPathFollower::AddDistance(float deltaDistance, std::function<void()> triggerClosed) {
  // A push of 1 lowers the fraction by 0.008 in a 0.02 s frame (0.02 / 2.5), so it takes 2.5
  // seconds to go from 1 to 0.
  persentTraveledDistance =
      std::clamp(persentTraveledDistance + Time::DeltaTime() * deltaDistance / -kPushSecondsPerPath, 0.0f, 1.0f);
  triggerClosed_ = std::move(triggerClosed);
}

// GoToEnd is excluded because an opening wing also passes through low fractions.
bool WingPathFollower::IsShut() const { return persentTraveledDistance <= kClosedFraction && state_ != State::GoToEnd; }

void WingPathFollower::Update() {
  BezierPath* path = bezierPath.get();
  if (!path || state_ == State::None) return;
  maxDistance = path->Length();
  switch (state_) {
    case State::GoToTarget:
      // This runs every frame while the fraction stays low, so the callback is called repeatedly
      // until the state changes.
      if (persentTraveledDistance <= kClosedFraction) {
        if (triggerClosed_)
          triggerClosed_();
        else
          Log::Info("TriggerNull");
      }
      distanceTravelled = persentTraveledDistance * maxDistance;
      break;
    case State::GoToEnd:
      distanceTravelled += speed * Time::DeltaTime();
      persentTraveledDistance = maxDistance > 0 ? distanceTravelled / maxDistance : 1.0f;
      if (distanceTravelled > maxDistance) {
        state_ = State::GoToTarget;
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
