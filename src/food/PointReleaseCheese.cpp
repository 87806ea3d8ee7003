/*
 * Takes another point from the path on each call, with the component's own position as the
 * fallback.
 */
#include "food/PointReleaseCheese.h"

namespace rg {

Vec3 PointReleaseCheese::GetNextPosition() {
  SceneNode* point = pathList ? pathList->GetNextPoint() : nullptr;
  return point ? point->Position() : Node().Position();
}

}  // namespace rg
