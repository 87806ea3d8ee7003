/*
 * Tests a node's position against the container's box collider; without a container or collider
 * the node counts as outside.
 */
#include "packing/bot/BoxVolume.h"

#include <cmath>

#include "packing/BoxContainer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneNode.h"

namespace rg {

bool InsideBox(const SceneNode& node) {
  BoxContainer* container = BoxContainer::Instance();
  const BoxCollider* volume = container ? container->Node().GetComponent<BoxCollider>() : nullptr;
  if (!volume) return false;
  // In the container's own axes a turned box can be compared with plain half sizes.
  const Vec3 local = container->Node().InverseTransformPoint(node.Position()) - volume->Center();
  const Vec3 half = volume->Size() * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

}  // namespace rg
