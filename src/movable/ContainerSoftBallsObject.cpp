/*
 * Slides its node between a start position and one 5 units above it. Enable and Disable only note
 * the direction in isEnable_ and raise oneUse; Update starts the tween and lowers oneUse, so one
 * request gives one move. The bag's rest messages reach Update through isRestPoint.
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
  startPosition_ = Node().Position();
  containerSoftBalls_ = Node().GetComponentInChildren<ContainerSoftBalls>(true);
  if (containerSoftBalls_)
    containerSoftBalls_->onRestPositionListener.Add(*this, [this](bool atRest) { isRestPoint = atRest; });
}

void ContainerSoftBallsObject::Start() {
  // The bag has recorded where it hangs by now; the whole rig moves together.
  if (!startRaised) return;
  Node().SetPosition(RaisedPosition());
  isEnable_ = false;
  // The flag starts out true; left so, the first Update would start a move the rig has already
  // made.
  oneUse = false;
}

Vec3 ContainerSoftBallsObject::RaisedPosition() const { return startPosition_ + kRaise; }

void ContainerSoftBallsObject::Enable() {
  oneUse = true;
  isEnable_ = true;
  isRestPoint = true;
}

void ContainerSoftBallsObject::Disable() {
  isEnable_ = false;
  oneUse = true;
}

void ContainerSoftBallsObject::Update() {
  if (!oneUse || !isRestPoint) return;
  Tweens::Move(&Node(), isEnable_ ? startPosition_ : RaisedPosition(), kMoveSeconds);
  oneUse = false;
}

}  // namespace rg
