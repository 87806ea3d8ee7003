#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "level_flow/IChangeStateLevelListener.h"
#include "level_flow/ICompletionView.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Text.h"

namespace rg {

/// The completion view. Whenever its node is switched on it hides the level's controls,
/// plays its sound once, sends the joystick off screen and starts the banner pulsing;
/// switched off, it shows the controls again. Once told the level's result it shows the
/// time and the stars it earned, and counts the coins earned up into the total, with the
/// coins' sound on every few steps.
class ViewComplete : public Component, public IChangeStateLevelListener, public ICompletionView {
 public:
  static constexpr float kJoystickOffScreenY = -1000.0f;
  /// The shown total moves in this many steps, so it changes a few times a second and the
  /// sound can follow it; every `kStepsPerCoinsSound`-th step plays the coins' sound.
  static constexpr int kCountUpSteps = 20;
  static constexpr int kStepsPerCoinsSound = 5;

  /// Registers as a stage listener on its node.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Counts the coins up while the view shows.
  void Update() override;
  /// `Finish` switches the view's node on.
  void OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) override;
  /// Switches the view's node on.
  void Show() override;
  void SetResult(const LevelResult& result) override;

  /// "1:05" for 65 seconds: whole seconds, rounded down as a stopwatch does.
  static std::string FormatTime(double seconds);

  Ref<SceneNode> great;
  std::vector<Ref<SceneNode>> levelActiveObjects;
  Ref<SceneNode> joystick;
  std::shared_ptr<AudioClip> audioClip;
  /// The level's time (digits only; its caption is level data).
  Ref<Text> timeText;
  /// One label per star, best first; earned ones take `starColor`, the others `starEmptyColor`.
  std::vector<Ref<Text>> stars;
  /// Shown only for a level with star times.
  Ref<SceneNode> starsRow;
  Rgba starColor{1.0f, 0.8f, 0.2f, 1.0f};
  Rgba starEmptyColor{1.0f, 1.0f, 1.0f, 0.25f};
  /// "+150": the coins the level earned.
  Ref<Text> coinsEarnedText;
  /// The coin total, counted up from before the level paid out.
  Ref<Text> coinsTotalText;
  std::shared_ptr<AudioClip> coinsClip;
  /// How long after the view shows the count begins, and how long it takes.
  float countUpDelay = 0.6f;
  float countUpSeconds = 1.0f;

 private:
  void ShowResult();
  /// Shows the total after `step` of the count's steps.
  void ShowCoinsStep(int step);

  Ref<AudioSource> audioSource_;
  std::optional<LevelResult> result_;
  float shownFor_ = 0;  // seconds the view has been on with a result to show
  int countStep_ = -1;  // the count's step shown last; -1 before the count
};

}  // namespace rg
