#pragma once
#include "level_flow/ChangeStateLevelListener.h"
#include "level_flow/IChangeStateLevelListener.h"

namespace rg {

class SceneNode;

/// Entry points of the stage wiring for listeners and reporters.
class ChangeStateLevelUtils {
 public:
  /// Registers `listener` with the node's ChangeStateLevelListener; returns that component,
  /// or null (and registers nothing) when the node has none.
  static ChangeStateLevelListener* AddChangeStateLevelListener(SceneNode& node, IChangeStateLevelListener* listener);
  /// Tells the engine's stage channel of the report, then reports the current stage done
  /// through the node's ChangerStateLevel; nothing moves on when the node has none.
  static void StageComplete(SceneNode& node);
};

}  // namespace rg
