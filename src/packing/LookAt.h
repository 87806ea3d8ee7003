#pragma once
#include <cstdint>

#include "hand/ControllerHandPlatform.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// A box wing's hinge: turns its node about its local y axis so that the wing points at
/// `target` (the wing's path follower). The angle is measured at the hinge between the
/// reference point `startTransform_` and the target.
class LookAt : public Component {
 public:
  enum class State : std::int32_t { None = 0, Move = 1 };

  void Start() override { state = State::Move; }
  void Update() override;

  /// The hinge yaw in degrees for target `t`, reference `s` and hinge `o` (all world).
  static float Yaw(Vec3 t, Vec3 s, Vec3 o);

  Ref<SceneNode> target;
  State state = State::Move;

 private:
  friend void RegisterPackingTypes();
  bool log = false;
  Ref<SceneNode> startTransform_;
  ControllerHandPlatform::Triangle triangle_;
};

}  // namespace rg
