#pragma once
#include <memory>
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "level_flow/ICompletionView.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// The completion view. Whenever its node is switched on it hides the level's controls,
/// plays its sound once, sends the joystick off screen and starts the banner pulsing;
/// switched off, it shows the controls again.
class ViewComplete : public Component, public IChangeStateLevelListener, public ICompletionView {
 public:
  static constexpr float kJoystickOffScreenY = -1000.0f;

  /// Registers as a stage listener on its node.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// `Finish` switches the view's node on.
  void OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) override;
  /// Switches the view's node on.
  void Show() override;

  Ref<SceneNode> great;
  std::vector<Ref<SceneNode>> levelActiveObjects;
  Ref<SceneNode> joystick;
  std::shared_ptr<AudioClip> audioClip;

 private:
  Ref<AudioSource> audioSource_;
};

}  // namespace rg
