#pragma once
#include "level_flow/Stage.h"
#include "platform/core/Action.h"

namespace rg {

class Engine;
class SceneNode;

/// The stage news of one engine's level: each stage its level controller enters and each
/// completion report made in it. Each engine keeps its own channel for the whole run (the
/// program's log follows a level through restarts), so that levels running side by side
/// do not hear each other. The listener and changer components are the level files' way in.
struct StageChannel {
  /// Told of every stage the level controller enters, before its broadcast to the listeners.
  Action<Stage> onStageEntered;
  /// Told of every completion report, with the reporting node, before it is passed on.
  Action<SceneNode&> onStageComplete;

  /// The channel of `engine`.
  static StageChannel& Of(Engine& engine);
  /// The channel of the current engine (of no engine when there is none).
  static StageChannel& Current();
};

}  // namespace rg
