/*
 * Shows a line saying why a tap did nothing, then fades it out. LateUpdate records the gripper's
 * situation, the stage and whether a held roll still wants paint. OnTap judges the tap by that
 * record, so the reason does not depend on what other listeners of the same tap have already
 * changed. Later LateUpdates time the showing and the fade.
 */
#include "ui/RefusedTapLine.h"

#include <algorithm>

#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "packing/ScotchObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/UiTexts.h"

namespace rg {

namespace {

// Where what is carried in `stage` has to be brought before a tap lets it go.
std::string_view CarryReasonKey(ControllerScene::Stage stage) {
  using Stage = ControllerScene::Stage;
  // Asked before the switch, so a stage it accepts gets the plate text whatever its case below
  // says.
  if (PutsOnDish(stage)) return "why.toPlate";
  switch (stage) {
    case Stage::FillingBox:
      return "why.toBox";
    case Stage::ClosingBox:
      return "why.foldWing";
    case Stage::PaintingBox:
      return "why.toSeam";
    case Stage::PlaceTomatoOnBoard:
    case Stage::PlaceOnionOnBoard:
    case Stage::PlaceSalamiOnBoard:
      return "why.toBoard";
    case Stage::PourSeeds:
    case Stage::GrateCheese:
      return "why.toPlate";
    default:
      return "why.toPlace";
  }
}

}  // namespace

std::string_view RefusedTapLine::ReasonKey(const InteractButtonView::Situation& situation, Stage stage,
                                           bool rollWantsPaint) {
  using State = GripPointState;
  // Comes before the armed test, so a roll that wants paint gives its reason even when the tap is
  // armed.
  if (rollWantsPaint && (situation.state == State::Raise || situation.state == State::ReadyToRelease))
    return "why.paintFirst";
  if (situation.armed || stage == Stage::None || stage == Stage::Finish) return {};
  switch (situation.state) {
    case State::None:
      // The frying stages name the flame whether the knife is out or not.
      if (stage == Stage::FryCutlet || stage == Stage::FryPizza) return "why.flame";
      return situation.knifeOut ? std::string_view{} : "why.nothingInReach";
    case State::ReadyToGrab:
      return "why.holdOn";
    case State::Raise:
      return CarryReasonKey(stage);
    case State::TryStartGrab:
    case State::Grab:
    case State::ReadyToRelease:
    case State::Release:
      return {};
  }
  return {};
}

void RefusedTapLine::Start() {
  // The starting alphas must be read before the first SetAlpha, which scales them: a background of
  // 0.6 at half fade is drawn at 0.3.
  if (Text* text = label.get()) labelAlpha_ = text->color.a;
  if (Image* image = background.get()) backgroundAlpha_ = image->color.a;
  if (SceneNode* shown = line.get()) shown->SetActive(false);
  if (Action<>* interact = ControllerHand::Interact()) interact->Add(*this, [this] { OnTap(); });
}

void RefusedTapLine::LateUpdate() {
  ControllerHand* hand = ControllerHand::Instance();
  const GripPoint* grip = hand ? hand->gripPoint.get() : nullptr;
  seen_ = grip ? InteractButtonView::Of(*grip) : InteractButtonView::Situation{};
  stageSeen_ = grip ? grip->GetStage() : Stage::None;
  const auto* roll = grip ? dynamic_cast<const ScotchObject*>(grip->CurrentObject()) : nullptr;
  rollWantsPaint_ = roll && !roll->CanTape();
  // The return stands below the record, which has to stay fresh while no line shows, as the next
  // tap is judged by it.
  if (!showing_) return;
  shownFor_ += Time::DeltaTime();
  // Negative until kShowSeconds have passed, so the clamp holds the line at full strength; halfway
  // through kFadeSeconds it is 0.5.
  const float fade = std::clamp((shownFor_ - kShowSeconds) / kFadeSeconds, 0.0f, 1.0f);
  SetAlpha(1.0f - fade);
  if (fade >= 1.0f) {
    showing_ = false;
    if (SceneNode* shown = line.get()) shown->SetActive(false);
  }
}

void RefusedTapLine::OnTap() {
  const std::string_view key = ReasonKey(seen_, stageSeen_, rollWantsPaint_);
  const std::string* reason = key.empty() ? nullptr : UiTexts::Find(key);
  // A tap without a reason leaves a line already showing to run out its time; one with a reason
  // restarts it at full strength, even in mid-fade.
  if (!reason) return;
  if (Text* text = label.get(); text && text->GetText() != *reason) text->SetText(*reason);
  Log::Info("why: " + *reason);
  showing_ = true;
  shownFor_ = 0;
  SetAlpha(1.0f);
  if (SceneNode* shown = line.get()) shown->SetActive(true);
}

void RefusedTapLine::SetAlpha(float alpha) {
  if (Text* text = label.get()) text->color.a = labelAlpha_ * alpha;
  if (Image* image = background.get()) image->color.a = backgroundAlpha_ * alpha;
}

}  // namespace rg
