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
  if (canvasMenu_ && canvasMenu_->ActiveInHierarchy()) {
    canvasMenu_->SetActive(false);
    return;
  }
  OpenMenu();
}

void ControllerUI::OpenMenu() {
  if (canvasMenu_) {
    canvasMenu_->SetActive(true);
    return;
  }
  if (canvasMenuPrefab) canvasMenu_ = Instantiate(*canvasMenuPrefab);
}

}  // namespace rg
