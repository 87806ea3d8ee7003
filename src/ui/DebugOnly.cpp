/*
 * Switches its node off on waking; later mode changes are not followed.
 */
#include "ui/DebugOnly.h"

#include "platform/scene/SceneNode.h"
#include "ui/DebugMode.h"

namespace rg {

void DebugOnly::Awake() {
  if (!DebugMode::On()) Node().SetActive(false);
}

}  // namespace rg
