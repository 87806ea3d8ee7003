#pragma once
#include <functional>

#include "platform/scene/Routine.h"

namespace rg {

/// Delayed actions as routines.
class Wait {
 public:
  /// Waits `seconds`, then calls `action` once. Start it on one of the caller's components.
  static Routine ForSeconds(float seconds, std::function<void()> action);
};

}  // namespace rg
