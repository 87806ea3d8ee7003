#include "movable/PointRelease.h"

#include "movable/MovedObject.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void PointRelease::Awake() {
  if (_pointViewCamera) return;
  if (SceneNode* parent = Node().Parent())
    _pointViewCamera = parent->GetComponentInChildren<PointViewCamera>(true);
  if (!_pointViewCamera) _pointViewCamera = Node().GetComponentInChildren<PointViewCamera>(true);
}

void PointRelease::AddObject(MovedObject& movedObject) {
  SceneNode& object = movedObject.Node();
  object.SetParent(&Node(), true);
  if (!_pointViewCamera) return;
  SceneNode& view = _pointViewCamera->Node();
  Vec3 p = view.Position();
  p.x = object.Position().x;
  view.SetPosition(p);
}

}  // namespace rg
