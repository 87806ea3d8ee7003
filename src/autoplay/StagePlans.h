#pragma once
#include <functional>

#include "autoplay/Goal.h"
#include "level_flow/ControllerScene.h"

namespace rg {

class Bot;

/// Builds the goals that play one stage, from the scene as it stands when the stage begins
/// (the stage's objects, their places, the gripper). The bot plays them in order and then
/// waits for the level to leave the stage.
using StagePlan = std::function<GoalList(Bot& bot)>;

/// The bot's plans, one per stage. A plan lives in the bot/ folder of the subsystem whose
/// stage it plays, and builds into the bot's library: the game never includes it.
///
/// To add a plan for a stage: write a function `GoalList PlanClosingBox(Bot& bot)` in your
/// subsystem's bot/ folder that finds the stage's objects in `bot.GetScene()` and returns
/// goals built from the primitives of autoplay/Goals.h (or goals of your own deriving
/// `Goal`), and register it with `StagePlans::Register(ControllerScene::Stage::ClosingBox,
/// &PlanClosingBox)` from a `Register...Plans()` that src/app/AllTypes.cpp calls. A stage
/// without a plan makes the bot stuck there.
class StagePlans {
 public:
  /// Sets the plan of `stage`, replacing the one registered before.
  static void Register(ControllerScene::Stage stage, StagePlan plan);
  /// The plan of `stage`, or null when none is registered.
  static const StagePlan* Find(ControllerScene::Stage stage);
  /// Forgets the plan of `stage` (tests that register a plan of their own).
  static void Unregister(ControllerScene::Stage stage);
};

}  // namespace rg
