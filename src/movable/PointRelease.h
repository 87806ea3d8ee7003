#pragma once
#include "camera/PointViewCamera.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class MovedObject;

/// Marks a place where the gripper may let go of an object (the box's opening, the board,
/// the plate). The gripper keeps the last one it entered and hands it to the object.
class PointRelease : public Component {
 public:
  /// Without a viewpoint from the level data, takes the first one beside the release point
  /// (in its parent's subtree), else the first in its own subtree, inactive ones included.
  void Awake() override;
  /// Puts the object under the release point's node, keeping its world pose, and moves the
  /// viewpoint sideways to the object's x.
  void AddObject(MovedObject& movedObject);

 private:
  friend void RegisterMovableTypes();
  Ref<PointViewCamera> pointViewCamera_;
};

}  // namespace rg
