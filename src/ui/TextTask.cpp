/*
 * Drives the task label and the progress line under it. A stage change swaps the task text after a
 * delay, while count reports are stored per stage and shown only for the stage being played, so a
 * count may arrive before its stage begins. ShowProgress alone writes the progress line and skips
 * a line equal to the last one. Start must run before a task can appear, since it finds the panel
 * and the label.
 */
#include "ui/TextTask.h"

#include <algorithm>
#include <cmath>

#include "common/Wait.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "ui/UiTexts.h"

namespace rg {

namespace {

// The result is an index into progress_, so callers compare it with the array's size first.
std::size_t IndexOf(ControllerScene::Stage stage) { return static_cast<std::size_t>(stage); }

// The UiTexts key of the progress line of `stage`; empty for a stage without a count.
std::string_view ProgressKey(ControllerScene::Stage stage) {
  using Stage = ControllerScene::Stage;
  switch (stage) {
    case Stage::FillingBox:
      return "progress.items";
    case Stage::ClosingBox:
      return "progress.wings";
    case Stage::PaintingBox:
      return "progress.paint";
    case Stage::SliceTomato:
    case Stage::SliceOnion:
    case Stage::SliceSalami:
      return "progress.cuts";
    case Stage::PourSeeds:
      return "progress.seeds";
    case Stage::GrateCheese:
      return "progress.grate";
    case Stage::PutStackSalamiOnPlate:
      return "progress.stack";
    case Stage::FryCutlet:
    case Stage::FryPizza:
      return "progress.toast";
    // An empty key makes ProgressLine empty too, and that hides the progress panel.
    default:
      return {};
  }
}

}  // namespace

// The task texts are copied here, so a later language change leaves them as they are.
TextTask::TextTask() {
  for (const StageInfo& info : kStages)
    if (const std::string* text = UiTexts::Find(info.taskKey)) dictionary_.emplace(info.stage, *text);
}

void TextTask::Start() {
  task_ = Node().Parent();
  text_ = Node().GetComponent<Text>();
  animator_ = task_ ? task_->GetComponent<Animator>() : nullptr;
  if (SceneNode* panel = progressPanel.get()) panel->SetActive(false);
}

const std::string* TextTask::TaskText(Stage stage) const {
  auto it = dictionary_.find(stage);
  return it == dictionary_.end() ? nullptr : &it->second;
}

void TextTask::OnChangeStateLevel(Stage stage) {
  stage_ = stage;
  taping_ = false;
  // With the panel switched off first, Animation returns early even if this stage has a task text.
  if (stage == Stage::Finish && task_) task_->SetActive(false);
  if (const std::string* task = TaskText(stage)) Animation(*task);
}

void TextTask::OnPackObjectCompleted(int packed, int target) {
  SetProgress(Stage::FillingBox, {packed, target, false});
}

void TextTask::OnSoftBallsPacked(int balls, int needed) {
  softBalls_ = {balls, needed, false};
  if (stage_ == Stage::FillingBox) ShowProgress();
}

void TextTask::OnWingsClosed(int closed, int total) { SetProgress(Stage::ClosingBox, {closed, total, false}); }

void TextTask::OnBoxPainted(float coverage, float coverageToTape) {
  // Tested before the division, so 0 coverage against a target of 0 divides nothing. With a target
  // of 0.5, coverage 0.25 shows 50% and 0.499 is held at 99%.
  const bool enough = coverage >= coverageToTape;
  // Whole percents of what taping wants, 100 only once it is there.
  const float share = enough ? 1.0f : std::clamp(coverage / coverageToTape, 0.0f, 0.99f);
  SetProgress(Stage::PaintingBox, {static_cast<int>(std::floor(share * 100.0f)), 100, true});
  // The flag lets the taping text start once, however many reports follow. It also empties the
  // progress line at the next ShowProgress.
  if (!enough || stage_ != Stage::PaintingBox || taping_) return;
  taping_ = true;
  if (const std::string* tape = UiTexts::Find("task.TapeBox")) Animation(*tape);
}

void TextTask::OnFoodProgress(Stage stage, int done, int total) {
  const bool share = stage == Stage::FryCutlet || stage == Stage::FryPizza || stage == Stage::GrateCheese;
  SetProgress(stage, {done, total, share});
}

void TextTask::SetProgress(Stage stage, Progress progress) {
  if (IndexOf(stage) >= progress_.size()) return;
  progress_[IndexOf(stage)] = progress;
  if (stage == stage_) ShowProgress();
}

std::string TextTask::CountText(std::string_view key, const Progress& p) {
  const std::string* format = UiTexts::Find(key);
  // A count never reported has total 0 and stops here, which also keeps the percentage from
  // dividing by zero.
  if (!format || p.total <= 0) return {};
  // More than is wanted (soft balls, say) shows as all of it.
  const int done = std::clamp(p.done, 0, p.total);
  // Integer division rounds down: 2 of 3 reads 66%.
  const std::string count =
      p.percent ? std::to_string(done * 100 / p.total) + "%" : std::to_string(done) + "/" + std::to_string(p.total);
  std::string text = *format;
  if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, count);
  return text;
}

std::string TextTask::ProgressLine() const {
  const std::string_view key = ProgressKey(stage_);
  if (key.empty() || (stage_ == Stage::PaintingBox && taping_) || IndexOf(stage_) >= progress_.size()) return {};
  std::string line = CountText(key, progress_[IndexOf(stage_)]);
  // Soft balls only extend an item line; without one they are not shown.
  if (stage_ != Stage::FillingBox || line.empty()) return line;
  if (const std::string balls = CountText("progress.softBalls", softBalls_); !balls.empty()) line += "  " + balls;
  return line;
}

void TextTask::ShowProgress() {
  std::string line = ProgressLine();
  if (line == shownProgress_) return;
  // The log says what the player reads, for runs without a screen.
  if (!line.empty()) Log::Info("progress: " + line);
  if (SceneNode* panel = progressPanel.get()) panel->SetActive(!line.empty());
  if (Text* label = progressText.get()) label->SetText(line);
  shownProgress_ = std::move(line);
}

void TextTask::Animation(std::string task) {
  if (!task_ || !task_->ActiveInHierarchy()) return;
  if (animator_) animator_->SetTrigger("NewTask");
  // The callback may outlive this component, hence the Ref and its test. ShowProgress then reads
  // the stage current at that moment.
  const Ref<TextTask> self(this);
  StartRoutine(Wait::ForSeconds(kTextDelay, [self, task] {
    if (!self) return;
    if (Text* label = self->text_.get()) label->SetText(task);
    self->ShowProgress();
  }));
}

}  // namespace rg
