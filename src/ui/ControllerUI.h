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

/// The level's HUD: the coin count, the menu and pause buttons, the pause key and the
/// hand-over of each stage to the task label and the swipe area. It runs while the game is
/// paused, so that the pause key resumes it.
class ControllerUI : public Component, public IChangeStateLevelListener, public ICoinsView, public ILevelMenu {
 public:
  ControllerUI();
  /// Registers as a stage listener on its node and binds the menu and pause buttons.
  void Awake() override;
  /// The pause key (Escape, a replay's pause tap) pauses or resumes.
  void Update() override;
  void OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) override;
  /// Shows `coins` as decimal digits.
  void SetCoins(int coins) override;
  SceneNode* OpenMenuButton() const override { return openMenu ? &openMenu->Node() : nullptr; }
  SceneNode* CanvasMenu() const override { return canvasMenu_.get(); }
  /// Switches the menu overlay on, creating it from its template on first use; it takes
  /// the place of the pause overlay.
  void OpenMenu();
  /// Shows the pause overlay, which holds the game paused (without one, pauses the game alone).
  void Pause();
  /// Hides the pause overlay and lets the game go on.
  void Resume();
  /// The pause key: closes the level menu when it shows (the game goes on), else resumes a
  /// paused game or pauses a running one.
  void TogglePause();

  Ref<TextTask> textTask;
  /// The swipe area, told every stage (it is not registered as a listener itself).
  Ref<IChangeStateLevelListener> controllerSwipe;
  std::shared_ptr<Template> canvasMenuPrefab;
  Ref<Button> openMenu;
  Ref<Text> coinsText;
  /// The II button, and the overlay it shows (resume, restart, level menu).
  Ref<Button> pauseButton;
  Ref<SceneNode> pauseOverlay;

 private:
  bool MenuShown() const { return canvasMenu_ && canvasMenu_->ActiveInHierarchy(); }

  Ref<SceneNode> canvasMenu_;
};

}  // namespace rg
