#pragma once
#include "platform/scene/Component.h"

namespace rg {

/// Marks a developer's control (a stage step, the frame counter): its node switches itself off
/// when the level wakes unless DebugMode is on, so a player never sees it.
class DebugOnly : public Component {
 public:
  /// Switches the node off outside debug mode.
  void Awake() override;
};

}  // namespace rg
