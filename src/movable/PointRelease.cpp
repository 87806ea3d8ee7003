/*
 * Takes a released object under this node and lines the camera viewpoint up with it.
 */
#include "movable/PointRelease.h"

#include "movable/MovedObject.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void PointRelease::Awake() {
  if (pointViewCamera_) return;
  if (SceneNode* parent = Node().Parent()) pointViewCamera_ = parent->GetComponentInChildren<PointViewCamera>(true);
  if (!pointViewCamera_) pointViewCamera_ = Node().GetComponentInChildren<PointViewCamera>(true);
}

void PointRelease::AddObject(MovedObject& movedObject) {
  SceneNode& object = movedObject.Node();
  object.SetParent(&Node(), true);
  if (!pointViewCamera_) return;
  SceneNode& view = pointViewCamera_->Node();
  // Only x comes from the object; the viewpoint keeps its own y and z.
  Vec3 p = view.Position();
  p.x = object.Position().x;
  view.SetPosition(p);
}

}  // namespace rg
