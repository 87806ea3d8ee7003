#pragma once
#include <cstdint>

#include "camera/PointViewCamera.h"
#include "common/TransformStart.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

/// Glides the camera's node to a viewpoint after all per-frame updates: each frame closes
/// the fraction 3 x frame time of the remaining distance and stops within 0.005 of the goal
/// without snapping onto it. Only the position changes.
class ControllerMoveCamera : public Component {
 public:
  enum class State : std::int32_t {
    None = 0,
    LookAtCuttingBoard = 1,
    LookAtDish = 2,
    LookAtScene = 3,
    LookAtFinish = 4,
  };

  static constexpr float kArrivalDistance = 0.005f;
  static constexpr float kApproachRate = 3.0f;
  /// A 60 fps frame, the frame the approach's share per frame is given for.
  static constexpr float kFrameAt60 = 1.0f / 60.0f;

  void Awake() override;
  void LateUpdate() override;

  void LookAtCuttingBoard() { state_ = State::LookAtCuttingBoard; }
  void LookAtDish() { state_ = State::LookAtDish; }
  void LookAtScene() { state_ = State::LookAtScene; }
  void LookAtFinish() { state_ = State::LookAtFinish; }
  /// Where the camera is heading; `None` once it has arrived.
  State GetState() const { return state_; }
  void SetState(State state) { state_ = state; }

  Ref<PointViewCameraDish> pointViewDish;
  Ref<PointViewCameraCuttingBoard> pointViewCuttingBoard;
  Ref<PointViewCamera> pointViewFinish;

 private:
  /// The goal of the current state; false when there is none to go to.
  bool Target(Vec3& target) const;

  Ref<TransformStart> transformStart_;
  Vec3 startPosition_;
  State state_ = State::None;
};

}  // namespace rg
