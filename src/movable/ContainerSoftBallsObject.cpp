/*
 * Moves the rig between its start position and a point 5 units higher. Enable and Disable only
 * record the wanted side and set `oneUse`; Update starts one tween when that flag is set and the
 * bag is at rest, then clears it.
 */
#include "movable/ContainerSoftBallsObject.h"

#include "movable/ContainerSoftBalls.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
constexpr float kMoveSeconds = 4.0f;
constexpr Vec3 kRaise{0, 5, 0};
}  // namespace

void ContainerSoftBallsObject::Awake() {
  _startPosition = Node().Position();
  _containerSoftBalls = Node().GetComponentInChildren<ContainerSoftBalls>(true);
  if (_containerSoftBalls)
    _containerSoftBalls->onRestPositionListener.Add(*this, [this](bool atRest) { isRestPoint = atRest; });
}

void ContainerSoftBallsObject::Start() {
  // The bag has recorded where it hangs by now; the whole rig moves together.
  if (!startRaised) return;
  Node().SetPosition(RaisedPosition());
  _isEnable = false;
  // Clears the request that is set by default, which would otherwise lower the rig again on the
  // first Update.
  oneUse = false;
}

Vec3 ContainerSoftBallsObject::RaisedPosition() const { return _startPosition + kRaise; }

void ContainerSoftBallsObject::Enable() {
  oneUse = true;
  _isEnable = true;
  // Marks the bag as at rest without waiting for its notice, so the next Update can start the
  // move.
  isRestPoint = true;
}

void ContainerSoftBallsObject::Disable() {
  _isEnable = false;
  oneUse = true;
}

void ContainerSoftBallsObject::Update() {
  if (!oneUse || !isRestPoint) return;
  Tweens::Move(&Node(), _isEnable ? _startPosition : RaisedPosition(), kMoveSeconds);
  oneUse = false;
}

}  // namespace rg
