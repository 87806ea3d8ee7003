#pragma once
#include "level_flow/StageStepRequests.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/SplashScreenLevel.h"

namespace rg {

/// The level's restart controls: reload, next level and menu (behind the splash), the
/// manual stage steps, the toggle of a button group and a frames-per-second label.
class ControllerRestart : public Component, public StageStepRequests {
 public:
  static constexpr float kSecondAllowance = 1e-5f;

  /// Switches the splash on for the opening fade.
  void Awake() override;
  /// Makes the button on its node toggle `groupButtons`.
  void Start() override;
  /// Counts frames; once a second the `fps` label shows the count.
  void Update() override;

  /// Reloads the current scene at once.
  void ReloadScene();
  /// Fades the splash in, then loads the next scene of the build (after the last: the first).
  void NextScene();
  /// Fades the splash in, then loads the scene at build index 0.
  void LoadMenu();
  /// Ask the level controller for the next or the previous stage of the recipe.
  void NextStage();
  void LastStage();

  Ref<SceneNode> groupButtons;
  Ref<Text> fps;
  Ref<SplashScreenLevel> splashScreenLevel_;
  int countFrame = 0;
  float second = 0;

 private:
  int IndexCurrentScene() const;
  /// Fades the splash in (when there is one) and then loads `index`.
  void LoadBehindSplash(int index);
  /// Asks for the scene at `index` (past the last: the first); the engine replaces the
  /// scene at the end of the frame. No routine waits for it on this node: the completion
  /// view hides the restart controls, and a routine would be refused there.
  static void LoadAsync(int index);

  Ref<Button> buttonRestart_;
};

}  // namespace rg
