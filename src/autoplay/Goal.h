#pragma once
#include <memory>
#include <string>
#include <vector>

namespace rg {

class Bot;

/// How a goal stands after a frame.
struct GoalStatus {
  enum class Kind { Running, Done, Stuck };
  Kind kind = Kind::Running;
  std::string reason;  // why it is stuck

  static GoalStatus Running() { return {}; }
  static GoalStatus Done() { return {Kind::Done, {}}; }
  static GoalStatus Stuck(std::string why) { return {Kind::Stuck, std::move(why)}; }
};

/// One small thing the bot wants done (reach a node, grab an object, press a button...).
/// `Step` runs once per frame before the frame's input is committed: it reads the scene
/// through the bot and answers with input through `bot.Input()`.
class Goal {
 public:
  virtual ~Goal() = default;
  /// What the goal is, for the log: "grab Cube1", "carry Cube1 to ReleasePoint".
  virtual std::string Name() const = 0;
  /// Seconds of game time the goal may take before the bot is stuck.
  virtual float TimeLimit() const { return 30.0f; }
  virtual GoalStatus Step(Bot& bot) = 0;
  /// Why the goal has not finished when its time is up: what it was waiting for.
  virtual std::string Waiting(Bot& bot) const = 0;
  /// Whether a careless player may wander off right after it (not between pouring from the
  /// jar and shaking it: the pour would start again).
  virtual bool MayPauseAfter() const { return true; }
};

using GoalList = std::vector<std::unique_ptr<Goal>>;

}  // namespace rg
