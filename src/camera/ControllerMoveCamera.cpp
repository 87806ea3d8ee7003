#include "camera/ControllerMoveCamera.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

void ControllerMoveCamera::Awake() {
  transformStart_ = Node().GetComponent<TransformStart>();
  // Without a TransformStart on the node, the pose at creation serves the same purpose.
  startPosition_ = Node().Position();
  state_ = State::None;
}

bool ControllerMoveCamera::Target(Vec3& target) const {
  const Component* point = nullptr;
  switch (state_) {
    case State::None:
      return false;
    case State::LookAtCuttingBoard:
      point = pointViewCuttingBoard.get();
      break;
    case State::LookAtDish:
      point = pointViewDish.get();
      break;
    case State::LookAtFinish:
      point = pointViewFinish.get();
      break;
    case State::LookAtScene:
      target = transformStart_ ? transformStart_->Position() : startPosition_;
      return true;
  }
  if (!point) return false;
  target = point->Node().Position();
  return true;
}

void ControllerMoveCamera::LateUpdate() {
  if (state_ == State::None) return;
  Vec3 target;
  if (!Target(target)) {
    // A level that asks for a viewpoint it does not have: say so once and stay put.
    Log::Warning(Log::Cat("ControllerMoveCamera on '", Node().Path(), "': no viewpoint for state ",
                          static_cast<int>(state_), "; set the matching pointView field"));
    state_ = State::None;
    return;
  }
  Vec3 position = Node().Position();
  if (Vec3::Distance(position, target) > kArrivalDistance)
    Node().SetPosition(Vec3::Lerp(position, target, Mathf::FrameShare(kApproachRate * kFrameAt60, Time::DeltaTime())));
  else
    state_ = State::None;
}

}  // namespace rg
