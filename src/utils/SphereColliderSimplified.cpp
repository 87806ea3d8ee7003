#include "utils/SphereColliderSimplified.h"

#include "platform/scene/SceneNode.h"

namespace rg {}  // namespace rg
