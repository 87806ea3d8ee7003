#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "platform/input/Input.h"

namespace rg {

class Engine;

/// The bot as an input source: polled at the start of every frame, it reads the scene, steps
/// its current goal and writes the player's input for the frame. It plays the scene's goal
/// list when there is one, else the stage plans, stage by stage, until the level enters
/// `Finish`. Every goal done writes "autoplay: <goal> done at t=<s>"; a goal over its time
/// limit (or the whole run over `timeout`) writes "autoplay: stuck: <stage>: <goal>:
/// <reason>" and stops the bot.
class Autoplayer : public IInputSource {
 public:
  enum class Outcome { Playing, Finished, Stuck };

  Autoplayer(Engine& engine, std::uint64_t seed, double timeout);
  void Poll(InputQueue& queue, double time) override;

  Outcome GetOutcome() const { return outcome_; }
  /// What the bot did, as a replay script.
  std::string ReplayText() const { return bot_.Input().ReplayText(); }

 private:
  // Where the goals come from: the scene's list, or the plan of the stage in force.
  enum class Source { Unknown, List, Plans };

  void Play();
  void LoadList();
  /// Builds the plan of the stage just entered; false (stuck) when no plan plays it.
  bool StartStage(ControllerScene::Stage stage);
  void NextGoal();
  void Stuck(const std::string& goal, const std::string& reason);
  void Done();

  Engine& engine_;
  Bot bot_;
  double timeout_;
  Outcome outcome_ = Outcome::Playing;
  Source source_ = Source::Unknown;
  bool started_ = false;
  double start_ = 0;
  ControllerScene::Stage planStage_ = ControllerScene::Stage::None;
  bool planStarted_ = false;
  GoalList goals_;
  std::size_t next_ = 0;
  std::unique_ptr<Goal> goal_;
  double goalStart_ = 0;
  double waitStart_ = 0;  // since the plan's goals ran out
};

}  // namespace rg
