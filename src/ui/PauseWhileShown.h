#pragma once
#include "platform/scene/Component.h"

namespace rg {

/// Holds the game paused while its node is shown: the pause overlay, the level menu. The
/// game resumes when the last such node is hidden, so the hold can pass from one to another
/// (the overlay opening the menu) without a running frame between them.
class PauseWhileShown : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rg
