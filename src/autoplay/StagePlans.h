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

/// The bot's plans, one per stage. A plan lives beside the subsystem whose stage it plays.
///
/// To add a plan for a stage: write a function `GoalList PlanClosingBox(Bot& bot)` in your
/// subsystem's folder that finds the stage's objects in `bot.GetScene()` and returns goals
/// built from the primitives of autoplay/Goals.h (or goals of your own deriving `Goal`),
/// and call `StagePlans::Register(ControllerScene::Stage::ClosingBox, &PlanClosingBox)` from
/// your subsystem's `Register...Types()`. A stage without a plan makes the bot stuck there.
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
