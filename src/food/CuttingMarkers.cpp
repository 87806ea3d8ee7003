/*
 * Every update ties part of a marker's world position to the parent it had at Awake; a marker
 * without one stays where it is.
 */
#include "food/CuttingMarkers.h"

namespace rg {

void PointStartCutting::Awake() { parent_ = Node().Parent(); }

void PointStartCutting::Update() {
  if (!parent_) return;
  Vec3 p = Node().Position();
  p.y = parent_->Position().y;
  Node().SetPosition(p);
}

void PointTopPositionCutting::Awake() { parent_ = Node().Parent(); }

void PointTopPositionCutting::Update() {
  if (!parent_) return;
  const Vec3 parent = parent_->Position();
  Node().SetPosition(Vec3(parent.x, Node().Position().y, parent.z));
}

}  // namespace rg
