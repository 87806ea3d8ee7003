/*
 * Relays stage changes to the task label and the swipe area, and keeps the menu, the pause overlay
 * and the engine's pause in step. With an overlay set, Pause and Resume only switch its node; they
 * set the engine's pause themselves just when there is none.
 */
#include "ui/ControllerUI.h"

#include <string>

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"

namespace rg {

ControllerUI::ControllerUI() { RunWhilePaused(); }

void ControllerUI::Awake() {
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  if (openMenu) openMenu->onClick.Add(*this, [this] { OpenMenu(); });
  if (pauseButton) pauseButton->onClick.Add(*this, [this] { Pause(); });
}

void ControllerUI::Update() {
  if (Input::GetButtonDown(Input::kPause)) TogglePause();
}

void ControllerUI::OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) {
  if (textTask) textTask->OnChangeStateLevel(stage);
  if (controllerSwipe) controllerSwipe->OnChangeStateLevel(stage, isStrictRecipe);
}

void ControllerUI::SetCoins(int coins) {
  if (coinsText) coinsText->SetText(std::to_string(coins));
}

void ControllerUI::TogglePause() {
  if (MenuShown()) {
    // Hiding the menu is the whole step. Without the return, the same key press would go on to
    // Pause and bring up the overlay.
    canvasMenu_->SetActive(false);
    return;
  }
  // The overlay's own switch decides when there is one. Without an overlay or an engine the game
  // counts as running.
  const bool paused = pauseOverlay ? pauseOverlay->ActiveSelf() : Engine::Current() && Engine::Current()->IsPaused();
  if (paused)
    Resume();
  else
    Pause();
}

void ControllerUI::Pause() {
  if (MenuShown()) return;  // the menu lies above the overlay and holds the game paused already
  if (pauseOverlay) {
    pauseOverlay->SetActive(true);
    return;
  }
  if (Engine* engine = Engine::Current()) engine->SetPaused(true);
}

void ControllerUI::Resume() {
  if (pauseOverlay) {
    pauseOverlay->SetActive(false);
    return;
  }
  if (Engine* engine = Engine::Current()) engine->SetPaused(false);
}

void ControllerUI::OpenMenu() {
  // The menu takes the hold of the pause before the overlay lets go of it.
  if (canvasMenu_)
    canvasMenu_->SetActive(true);
  else if (canvasMenuPrefab)
    canvasMenu_ = Instantiate(*canvasMenuPrefab);
  if (pauseOverlay) pauseOverlay->SetActive(false);
}

}  // namespace rg
