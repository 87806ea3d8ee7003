/*
 * Refreshes a flattened forward vector, whose length shrinks as the node tilts.
 */
#include "packing/BoxForward.h"

#include "platform/scene/SceneNode.h"

namespace rg {

void BoxForward::Refresh() {
  const Vec3 f = Node().Forward();
  forward_ = {f.x, 0.0f, f.z};
}

}  // namespace rg
