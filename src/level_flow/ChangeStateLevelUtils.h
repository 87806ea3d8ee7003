#pragma once
#include "level_flow/ChangeStateLevelListener.h"
#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Action.h"

namespace rg {

class SceneNode;

/// Entry points of the stage wiring for listeners and reporters.
class ChangeStateLevelUtils {
 public:
  /// Registers `listener` with the node's ChangeStateLevelListener; returns that component,
  /// or null (and registers nothing) when the node has none.
  static ChangeStateLevelListener* AddChangeStateLevelListener(SceneNode& node, IChangeStateLevelListener* listener);
  /// Reports the current stage done through the node's ChangerStateLevel; nothing happens
  /// when the node has none.
  static void StageComplete(SceneNode& node);
  /// Told of every report, with the reporting node, before it is passed on (the program's
  /// event log).
  static inline Action<SceneNode&> OnStageComplete;
};

}  // namespace rg
