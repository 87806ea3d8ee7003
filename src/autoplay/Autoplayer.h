#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "platform/input/Input.h"

namespace rg {

class Chaos;
class Engine;
class ReplayPlayer;

/// The bot as an input source: polled at the start of every frame, it reads the scene, steps
/// its current goal and writes the player's input for the frame. It plays the scene's goal
/// list when there is one, else the stage plans until the level enters `Finish`, where it
/// checks the result (`ResultChecks`) and writes "result: ok" or "result: wrong: <what>".
///
/// A stage's plan is built from the scene as it stands: when the stage begins, whenever a
/// goal cannot go on (its object was taken, the gripper holds something else), after every
/// careless interlude, and every few seconds while a played-out plan waits for the stage to
/// end. Every goal done writes "autoplay: <goal> done at t=<s>"; a goal over its time limit
/// too often in a row (or the whole run over `timeout`) writes "autoplay: stuck: <stage>:
/// <goal>: <reason>" and stops the bot.
class Autoplayer : public IInputSource {
 public:
  enum class Outcome { Playing, Finished, Wrong, Stuck };

  Autoplayer(Engine& engine, std::uint64_t seed, double timeout);
  ~Autoplayer() override;
  /// The bot keeps its hands off until `replay` has queued its last event, then takes the
  /// level over from wherever the replay left it; its record starts with the replay's events.
  void TakeOverAfter(std::shared_ptr<const ReplayPlayer> replay);
  /// Between its goals the bot plays like a careless player, from its own generator seeded
  /// with `seed`.
  void PlayCarelessly(std::uint64_t seed);
  void Poll(InputQueue& queue, double time) override;

  Outcome GetOutcome() const { return outcome_; }
  /// What the bot did, as a replay script.
  std::string ReplayText() const { return bot_.Input().ReplayText(); }

 private:
  // Where the goals come from: the scene's list, or the plan of the stage in force.
  enum class Source { Unknown, List, Plans };

  void Play();
  void LoadList();
  /// Builds the plan of `stage` from the scene as it stands; false (stuck) when no plan plays it.
  bool Plan(ControllerScene::Stage stage);
  void NextGoal();
  /// Steps the careless interlude; false once there is none (any more).
  bool PlayInterlude();
  /// A goal that cannot go on: the plan is built again, or the bot is stuck after too many
  /// attempts in a row.
  void Replan(const std::string& goal, const std::string& reason);
  void Stuck(const std::string& goal, const std::string& reason);
  void Finish();

  Engine& engine_;
  Bot bot_;
  double timeout_;
  std::shared_ptr<const ReplayPlayer> replay_;
  bool tookOver_ = false;
  std::unique_ptr<Chaos> chaos_;
  Outcome outcome_ = Outcome::Playing;
  Source source_ = Source::Unknown;
  bool started_ = false;
  double start_ = 0;
  ControllerScene::Stage planStage_ = ControllerScene::Stage::None;
  bool planNeeded_ = true;
  double plannedAt_ = 0;
  bool checking_ = false;  // the plan was built again only to see whether anything is left
  int replans_ = 0;        // in a row, since the last goal done
  double replannedAt_ = 0;
  GoalList goals_;
  std::size_t next_ = 0;
  std::unique_ptr<Goal> goal_;
  double goalStart_ = 0;
  double waitStart_ = 0;  // since the stage began or its last goal was done
  GoalList interlude_;
  double interludeGoalStart_ = 0;
  double lastInterlude_ = -1e9;
};

}  // namespace rg
