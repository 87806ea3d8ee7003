/*
 * Runs the screen that appears when a level ends. Two events feed it, in either order: the node
 * being switched on, which reaches OnEnable, and the result arriving through SetResult. Both call
 * ShowResult, which does nothing until a result is held. Update then moves the coin count on from
 * frame to frame until its last step. Only SetResult rewinds the count, so switching the node off
 * and on again does not replay it.
 */
#include "ui/ViewComplete.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {

// A short number as text. The strings stay within the small-string buffer, so counting up
// allocates nothing.
std::string NumberText(std::int64_t value, const char* prefix = "") {
  // An int64 needs at most 20 characters with its sign, which leaves four for the prefix.
  char buffer[24];
  char* end = buffer;
  while (*prefix) *end++ = *prefix++;
  end = std::to_chars(end, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

void ViewComplete::Awake() {
  Log::Info("Awake");
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

void ViewComplete::OnChangeStateLevel(ControllerScene::Stage stage, bool) {
  if (stage == ControllerScene::Stage::Finish) Show();
}

void ViewComplete::Show() { Node().SetActive(true); }

void ViewComplete::SetResult(const LevelResult& result) {
  result_ = result;
  shownFor_ = 0;
  // Besides restarting the count, -1 lets ShowResult write the starting total again.
  countStep_ = -1;
  ShowResult();
}

std::string ViewComplete::FormatTime(double seconds) {
  // Negative times show as 0:00; 125.9 becomes 125 and reads "2:05".
  const auto whole = static_cast<std::int64_t>(std::floor(std::max(seconds, 0.0)));
  std::string text = NumberText(whole / 60);
  text += ':';
  if (whole % 60 < 10) text += '0';
  text += NumberText(whole % 60);
  return text;
}

void ViewComplete::OnEnable() {
  for (const auto& control : levelActiveObjects)
    if (control) control->SetActive(false);

  audioSource_ = Node().GetComponent<AudioSource>();
  if (audioSource_) audioSource_->PlayOneShot(audioClip);

  if (joystick) Tweens::MoveY(joystick, kJoystickOffScreenY, 1.0f);

  if (great) {
    great->SetLocalScale({0.5f, 0.5f, 0.5f});
    Tweens::NewSequence().Append(Tweens::Scale(great, 1.0f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
  }
  ShowResult();
}

void ViewComplete::OnDisable() {
  for (const auto& control : levelActiveObjects)
    if (control) control->SetActive(true);
}

void ViewComplete::ShowResult() {
  if (!result_) return;
  if (timeText) timeText->SetText(FormatTime(result_->seconds));
  if (starsRow) starsRow->SetActive(result_->rated);
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->color = static_cast<int>(i) < result_->stars ? starColor : starEmptyColor;
  if (coinsEarnedText) coinsEarnedText->SetText(NumberText(result_->coinsEarned, "+"));
  // Once the count has begun this is skipped, or a re-enabled view would jump back to the old
  // total.
  if (countStep_ < 0 && coinsTotalText) coinsTotalText->SetText(NumberText(result_->coinsBefore));
}

void ViewComplete::Update() {
  if (!result_ || countStep_ >= kCountUpSteps) return;
  shownFor_ += Time::DeltaTime();
  // With the default times, 0.85 s gives progress 0.25 and so step 5. A duration of zero or less
  // skips the delay too and goes straight to the end.
  const float progress = countUpSeconds > 0 ? (shownFor_ - countUpDelay) / countUpSeconds : 1.0f;
  if (progress < 0) return;
  const int step = std::min(static_cast<int>(progress * kCountUpSteps), kCountUpSteps);
  if (step == countStep_) return;
  // Every few steps rings, the first and the last among them, however long a frame was.
  const bool rings =
      countStep_ < 0 || step == kCountUpSteps || step / kStepsPerCoinsSound != countStep_ / kStepsPerCoinsSound;
  // Stored only after `rings` has compared the new step with the old one.
  countStep_ = step;
  ShowCoinsStep(step);
  if (rings && audioSource_) audioSource_->PlayOneShot(coinsClip);
}

void ViewComplete::ShowCoinsStep(int step) {
  if (!coinsTotalText) return;
  // Multiplying first keeps the precision: 150 coins at step 7 give 1050 / 20 = 52, and step 20
  // gives exactly 150.
  const std::int64_t earned = static_cast<std::int64_t>(result_->coinsEarned) * step / kCountUpSteps;
  coinsTotalText->SetText(NumberText(result_->coinsBefore + earned));
}

}  // namespace rg
