/*
 * Plays a level by stepping one goal at a time, once per Poll. The goals come either from the
 * scene's own list, read once, or from the plan of the current stage, which is replaced whenever
 * the stage changes. Play picks the goal, steps it and watches the time limits; Stuck and Done set
 * the outcome, after which Poll does nothing more.
 */
#include "autoplay/Autoplayer.h"

#include <cstdio>

#include "autoplay/AutoplayGoal.h"
#include "autoplay/StagePlans.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"

namespace rg {

namespace {
// How long the bot waits for the level to leave a stage whose goals are all done.
constexpr double kStageEndLimit = 30.0;

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", t);
  return text;
}
}  // namespace

Autoplayer::Autoplayer(Engine& engine, std::uint64_t seed, double timeout)
    : engine_(engine), bot_(seed), timeout_(timeout) {}

void Autoplayer::Poll(InputQueue& queue, double time) {
  if (!started_) {
    started_ = true;
    // Times are counted from the first poll, so a bot added late still has its whole time limit.
    start_ = time;
  }
  if (outcome_ != Outcome::Playing || !engine_.HasScene()) return;
  bot_.BeginFrame(engine_.ActiveScene(), queue, time - start_);
  Play();
  // Later polls return early, so a stick still pushed now would stay pushed.
  if (outcome_ == Outcome::Stuck) bot_.Input().ReleaseStick();
}

void Autoplayer::Play() {
  if (source_ == Source::Unknown) LoadList();
  const ControllerScene::Stage stage = bot_.Stage();
  // Tested before the time limit, so a level that finishes on the last allowed frame counts as
  // finished.
  if (stage == ControllerScene::Stage::Finish) {
    Done();
    return;
  }
  if (bot_.Time() > timeout_) {
    Stuck(goal_ ? goal_->Name() : "(none)", "over the time limit of " + Seconds(timeout_) + " s");
    return;
  }
  // A stage change drops the running goal only when plans are used; a scene's list carries on
  // across stages. When StartStage returns false it has already set the outcome.
  if (source_ == Source::Plans && (!planStarted_ || stage != planStage_) && !StartStage(stage)) return;

  if (!goal_) NextGoal();
  if (!goal_) {
    if (source_ == Source::List) {
      Done();
      return;
    }
    // The plan is played out: the level has to leave the stage by itself.
    if (bot_.Time() - waitStart_ > kStageEndLimit)
      Stuck("(plan done)", "the stage did not end within " + Seconds(kStageEndLimit) + " s of its last goal");
    return;
  }
  const GoalStatus status = goal_->Step(bot_);
  if (status.kind == GoalStatus::Kind::Stuck) {
    Stuck(goal_->Name(), status.reason);
  } else if (status.kind == GoalStatus::Kind::Done) {
    Log::Info("autoplay: " + goal_->Name() + " done at t=" + Seconds(bot_.Time()));
    goal_.reset();
    // The next goal is taken at the next poll, so a goal that is done leaves the rest of this
    // frame idle.
    waitStart_ = bot_.Time();
  } else if (bot_.Time() - goalStart_ > goal_->TimeLimit()) {
    Stuck(goal_->Name(), "not done within " + Seconds(goal_->TimeLimit()) + " s: " + goal_->Waiting(bot_));
  }
}

void Autoplayer::LoadList() {
  // Active entries only: switching a list's node off hands the scene to the stage plans.
  std::vector<AutoplayGoal*> entries = engine_.ActiveScene().FindObjectsOfType<AutoplayGoal>();
  if (entries.empty()) {
    source_ = Source::Plans;
    return;
  }
  source_ = Source::List;
  for (const AutoplayGoal* entry : entries)
    if (auto goal = entry->MakeGoal()) goals_.push_back(std::move(goal));
}

bool Autoplayer::StartStage(ControllerScene::Stage stage) {
  // This flag makes the very first stage count as a change, whatever value planStage_ began with.
  planStarted_ = true;
  planStage_ = stage;
  goals_.clear();
  goal_.reset();
  next_ = 0;
  waitStart_ = bot_.Time();
  // The dropped goal may have left the stick pushed, and the new plan has to begin with it at
  // rest.
  bot_.Input().ReleaseStick();
  // Before the first stage the level only waits for its start.
  if (stage == ControllerScene::Stage::None) return true;
  const StagePlan* plan = StagePlans::Find(stage);
  if (!plan) {
    Stuck("(no plan)", "no plan plays this stage");
    return false;
  }
  goals_ = (*plan)(bot_);
  return true;
}

void Autoplayer::NextGoal() {
  // Leaves goal_ empty at the end of the list, which is how Play learns that nothing is left to
  // do.
  if (next_ >= goals_.size()) return;
  goal_ = std::move(goals_[next_++]);
  goalStart_ = bot_.Time();
}

void Autoplayer::Stuck(const std::string& goal, const std::string& reason) {
  outcome_ = Outcome::Stuck;
  Log::Info("autoplay: stuck: " + ControllerScene::StageName(bot_.Stage()) + ": " + goal + ": " + reason);
}

void Autoplayer::Done() { outcome_ = Outcome::Finished; }

}  // namespace rg
