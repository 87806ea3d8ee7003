/*
 * Realigns each marker every frame with the parent it had on waking, one in height only, the other
 * in x and z only; without a parent they stay put.
 */
#include "food/CuttingMarkers.h"

namespace rg {

void PointStartCutting::Awake() { _parent = Node().Parent(); }

void PointStartCutting::Update() {
  if (!_parent) return;
  Vec3 p = Node().Position();
  p.y = _parent->Position().y;
  Node().SetPosition(p);
}

void PointTopPositionCutting::Awake() { _parent = Node().Parent(); }

void PointTopPositionCutting::Update() {
  if (!_parent) return;
  const Vec3 parent = _parent->Position();
  Node().SetPosition(Vec3(parent.x, Node().Position().y, parent.z));
}

}  // namespace rg
