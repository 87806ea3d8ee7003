#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// Remembers the pose its node had when the component was created, so that objects, panels,
/// the box and the camera can go back to where they started.
class TransformStart : public Component {
 public:
  void Awake() override;

  /// Parent at creation; empty for a root node.
  SceneNode* Parent() const { return parent_.get(); }
  /// World position at creation.
  Vec3 Position() const { return position_; }
  /// World rotation at creation.
  Quat Rotation() const { return rotation_; }
  /// Local scale at creation.
  Vec3 Scale() const { return scale_; }

 private:
  Ref<SceneNode> parent_;
  Vec3 position_;
  Quat rotation_;
  Vec3 scale_{1, 1, 1};
};

}  // namespace rg
