/*
 * Copies the parent, world position and rotation, and local scale once, on waking.
 */
#include "common/TransformStart.h"

namespace rg {

void TransformStart::Awake() {
  SceneNode& node = Node();
  parent_ = node.Parent();
  position_ = node.Position();
  rotation_ = node.Rotation();
  scale_ = node.LocalScale();
}

}  // namespace rg
