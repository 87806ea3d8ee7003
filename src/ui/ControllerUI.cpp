/*
 * Passes each stage change on to the task label and the swipe area, and keeps a single menu
 * overlay, which is created on first opening and afterwards only switched on and off.
 */
#include "ui/ControllerUI.h"

#include <string>

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ControllerUI::Awake() {
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  if (openMenu) openMenu->onClick.Add(*this, [this] { OpenMenu(); });
}

void ControllerUI::OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) {
  if (textTask) textTask->OnChangeStateLevel(stage);
  if (controllerSwipe) controllerSwipe->OnChangeStateLevel(stage, isStrictRecipe);
}

void ControllerUI::SetCoins(int coins) {
  if (coinsText) coinsText->SetText(std::to_string(coins));
}

void ControllerUI::ToggleMenu() {
  if (_canvasMenu && _canvasMenu->ActiveInHierarchy()) {
    _canvasMenu->SetActive(false);
    return;
  }
  OpenMenu();
}

void ControllerUI::OpenMenu() {
  if (_canvasMenu) {
    _canvasMenu->SetActive(true);
    return;
  }
  // Reached only while there is no overlay, so reopening never makes a second one; without a
  // template nothing opens.
  if (canvasMenuPrefab) _canvasMenu = Instantiate(*canvasMenuPrefab);
}

}  // namespace rg
