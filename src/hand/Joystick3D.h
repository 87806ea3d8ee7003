#pragma once
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// A stick modelled in the 3D scene: dragging on its collider tilts the handle toward the
/// finger, and the finger's offset from the base gives a direction like a screen joystick.
class Joystick3D : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  enum class State : std::int32_t { None = 0, Up = 1, Down = 2 };
  enum class StateMove : std::int32_t { None = 0, LookStart = 1, Move = 2 };

  /// Swings the handle back upright after a release.
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  /// The stick's direction: (-x, signed squared length of (y, z), 0) of the offset scaled
  /// by `force`, each component within -1..1.
  Vec3 Direction() const;
  State GetState() const { return state_; }
  StateMove GetStateMove() const { return stateMove_; }
  Vec3 PositionJoystick() const { return positionJoystick; }

  Ref<SceneNode> handler;
  float force = 0.3f;
  Vec3 mousePos;
  bool isJoystickUp = false;

 private:
  // The plane the finger's ray is cast against: through the base, normal along its up axis.
  Plane JoystickPlane() const { return Plane(Node().Up(), Node().Position()); }

  StateMove stateMove_ = StateMove::None;
  State state_ = State::None;
  Vec3 positionJoystick;
  Vec3 direction;
};

}  // namespace rg
