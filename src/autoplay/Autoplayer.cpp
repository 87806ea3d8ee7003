#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <cstdio>

#include "autoplay/AutoplayGoal.h"
#include "autoplay/Chaos.h"
#include "autoplay/ResultChecks.h"
#include "autoplay/StagePlans.h"
#include "platform/core/Log.h"
#include "platform/input/ReplayScript.h"
#include "platform/runtime/Engine.h"

namespace rg {

namespace {
// How long the bot waits for the level to leave a stage whose goals are all done.
constexpr double kStageEndLimit = 30.0;
// While a played-out plan waits for the stage to end, it is built again this often: an
// object that fell out of place is then taken up again.
constexpr double kReplanWhileWaiting = 2.0;
// How many times in a row a stage's plan may be built again without a goal done, and how
// long the bot holds still before it builds it again.
constexpr int kReplanLimit = 8;
constexpr double kReplanPause = 0.5;
// The longest a careless goal may take; it is then dropped.
constexpr double kInterludeGoalLimit = 8.0;
// A careless interlude follows only a goal that took this long, and never sooner than
// `kInterludeGap` after the last one.
constexpr double kLeastGoalBeforeInterlude = 0.2;
constexpr double kInterludeGap = 2.0;

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", t);
  return text;
}
}  // namespace

Autoplayer::Autoplayer(Engine& engine, std::uint64_t seed, double timeout)
    : engine_(engine), bot_(seed), timeout_(timeout) {}

Autoplayer::~Autoplayer() = default;

void Autoplayer::TakeOverAfter(std::shared_ptr<const ReplayPlayer> replay) { replay_ = std::move(replay); }

void Autoplayer::PlayCarelessly(std::uint64_t seed) {
  bot_.PlayCarelessly(seed);
  chaos_ = std::make_unique<Chaos>();
}

void Autoplayer::Poll(InputQueue& queue, double time) {
  if (!started_) {
    started_ = true;
    start_ = time;
  }
  if (outcome_ != Outcome::Playing || !engine_.HasScene()) return;
  bot_.BeginFrame(engine_.ActiveScene(), queue, time - start_);
  if (replay_ && !tookOver_) {
    if (!replay_->Finished()) return;
    // The replay's events have all been queued (the last this very frame): the level is
    // the bot's from here, whatever the script left held or pressed.
    tookOver_ = true;
    bot_.Input().Adopt(replay_->Events());
    planNeeded_ = true;
    waitStart_ = bot_.Time();
    Log::Info("autoplay: takes over at t=" + Seconds(bot_.Time()));
  }
  Play();
  if (outcome_ == Outcome::Stuck) bot_.Input().ReleaseStick();
}

void Autoplayer::Play() {
  if (source_ == Source::Unknown) LoadList();
  const ControllerScene::Stage stage = bot_.Stage();
  if (stage == ControllerScene::Stage::Finish) {
    Finish();
    return;
  }
  if (bot_.Time() > timeout_) {
    Stuck(goal_ ? goal_->Name() : "(none)", "over the time limit of " + Seconds(timeout_) + " s");
    return;
  }
  if (source_ == Source::Plans) {
    if (stage != planStage_) {
      planStage_ = stage;
      planNeeded_ = true;
      replans_ = 0;
      waitStart_ = bot_.Time();
      checking_ = false;
      interlude_.clear();
    }
    if (PlayInterlude()) return;
    if (planNeeded_) {
      // After a goal that could not go on the scene gets a moment to settle first.
      if (replans_ > 0 && bot_.Time() - replannedAt_ < kReplanPause) {
        bot_.Input().ReleaseStick();
        return;
      }
      if (!Plan(stage)) return;
    }
  }

  if (!goal_) NextGoal();
  if (!goal_) {
    if (source_ == Source::List) {
      Finish();
      return;
    }
    // The plan is played out: the level has to leave the stage by itself.
    if (bot_.Time() - waitStart_ > kStageEndLimit)
      Stuck("(plan done)", "the stage did not end within " + Seconds(kStageEndLimit) + " s of its last goal");
    else if (bot_.Time() - std::max(plannedAt_, waitStart_) > kReplanWhileWaiting) {
      planNeeded_ = true;
      checking_ = true;
    }
    return;
  }
  const GoalStatus status = goal_->Step(bot_);
  if (status.kind == GoalStatus::Kind::Stuck) {
    Replan(goal_->Name(), status.reason);
  } else if (status.kind == GoalStatus::Kind::Done) {
    Log::Info("autoplay: " + goal_->Name() + " done at t=" + Seconds(bot_.Time()));
    // Goals of a plan built to look for what is left do not put off the stage-end limit.
    if (!checking_) waitStart_ = bot_.Time();
    replans_ = 0;
    // A goal done at once (a grab of what is already held) or one that must be followed
    // straight away earns no interlude, nor does one soon after the last interlude.
    if (chaos_ && goal_->MayPauseAfter() && bot_.Time() - goalStart_ >= kLeastGoalBeforeInterlude &&
        bot_.Time() - lastInterlude_ >= kInterludeGap) {
      interlude_ = chaos_->Interlude(bot_);
      interludeGoalStart_ = bot_.Time();
      if (!interlude_.empty()) lastInterlude_ = bot_.Time();
    }
    goal_.reset();
  } else if (bot_.Time() - goalStart_ > goal_->TimeLimit()) {
    Replan(goal_->Name(), "not done within " + Seconds(goal_->TimeLimit()) + " s: " + goal_->Waiting(bot_));
  }
}

bool Autoplayer::PlayInterlude() {
  while (!interlude_.empty()) {
    Goal& goal = *interlude_.front();
    const GoalStatus status = goal.Step(bot_);
    if (status.kind == GoalStatus::Kind::Running && bot_.Time() - interludeGoalStart_ <= kInterludeGoalLimit)
      return true;
    // Done, impossible or too long: a careless move is never worth being stuck for.
    interlude_.erase(interlude_.begin());
    bot_.Input().ReleasePointers();
    interludeGoalStart_ = bot_.Time();
    if (interlude_.empty()) {
      bot_.Input().ReleaseStick();
      planNeeded_ = true;  // whatever the interlude moved, the plan starts from the scene
    }
    return true;
  }
  return false;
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

bool Autoplayer::Plan(ControllerScene::Stage stage) {
  planNeeded_ = false;
  plannedAt_ = bot_.Time();
  goals_.clear();
  goal_.reset();
  next_ = 0;
  // Whatever the goals cut short held, a new plan starts with the hands off.
  bot_.Input().ReleaseStick();
  bot_.Input().ReleasePointers();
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

void Autoplayer::Replan(const std::string& goal, const std::string& reason) {
  if (source_ != Source::Plans || ++replans_ > kReplanLimit) {
    Stuck(goal, reason);
    return;
  }
  Log::Info("autoplay: replans: " + ControllerScene::StageName(bot_.Stage()) + ": " + goal + ": " + reason);
  goal_.reset();
  replannedAt_ = bot_.Time();
  planNeeded_ = true;
}

void Autoplayer::Stuck(const std::string& goal, const std::string& reason) {
  outcome_ = Outcome::Stuck;
  Log::Info("autoplay: stuck: " + ControllerScene::StageName(bot_.Stage()) + ": " + goal + ": " + reason);
}

void Autoplayer::Finish() {
  bot_.Input().ReleaseStick();
  bot_.Input().ReleasePointers();
  if (source_ == Source::List) {
    outcome_ = Outcome::Finished;
    return;
  }
  const std::vector<std::string> wrong = ResultChecks::Check(bot_);
  if (wrong.empty()) {
    outcome_ = Outcome::Finished;
    Log::Info("result: ok");
    return;
  }
  outcome_ = Outcome::Wrong;
  std::string text;
  for (const std::string& w : wrong) text += (text.empty() ? "" : "; ") + w;
  Log::Info("result: wrong: " + text);
}

}  // namespace rg
