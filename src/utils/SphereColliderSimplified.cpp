/*
 * `center` is added along the world axes, so the node's rotation and scale do not affect it.
 */
#include "utils/SphereColliderSimplified.h"

#include "platform/scene/SceneNode.h"

namespace rg {

Vec3 SphereColliderSimplified::WorldCenter() const { return Node().Position() + center; }

}  // namespace rg
