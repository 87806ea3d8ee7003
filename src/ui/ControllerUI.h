#pragma once
#include <memory>

#include "level_flow/IChangeStateLevelListener.h"
#include "level_flow/ICoinsView.h"
#include "level_flow/ILevelMenu.h"
#include "platform/assets/Template.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/TextTask.h"

namespace rg {

/// The level's HUD: the coin count, the menu button and the hand-over of each stage to the
/// task label and the swipe area.
class ControllerUI : public Component, public IChangeStateLevelListener, public ICoinsView, public ILevelMenu {
 public:
  /// Registers as a stage listener on its node and binds the menu button.
  void Awake() override;
  void OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) override;
  /// Shows `coins` as decimal digits.
  void SetCoins(int coins) override;
  SceneNode* OpenMenuButton() const override { return openMenu ? &openMenu->Node() : nullptr; }
  SceneNode* CanvasMenu() const override { return canvasMenu_.get(); }
  /// Closes the menu overlay when it shows, else opens it as the menu button does (Escape).
  void ToggleMenu();
  /// Switches the menu overlay on, creating it from its template on first use.
  void OpenMenu();

  Ref<TextTask> textTask;
  /// The swipe area, told every stage (it is not registered as a listener itself).
  Ref<IChangeStateLevelListener> controllerSwipe;
  std::shared_ptr<Template> canvasMenuPrefab;
  Ref<Button> openMenu;
  Ref<Text> coinsText;

 private:
  Ref<SceneNode> canvasMenu_;
};

}  // namespace rg
