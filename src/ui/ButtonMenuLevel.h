#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace rg {

class SplashScreenLevel;

/// One button of the level menu: shows its level's number and name, the best stars it was
/// finished with, whether it is finished and whether it is the level being played, and loads
/// that level's scene on a click.
class ButtonMenuLevel : public Component {
 public:
  /// Shows `level` (1-based) and adds a click that loads build index `level` - 1. Each call
  /// adds one more click callback. The splash is not used.
  void SetLevel(int level, SplashScreenLevel* screenLevel);
  /// Shows the stored progress again each time the menu opens: a level may have been finished
  /// since it was last open.
  void OnEnable() override;

  /// "★★☆" for two of three stars.
  static std::string StarsText(int stars);
  /// The name of the level at `buildIndex` in the interface's language: its text
  /// "level.<scene name>", or "Level " and the number where the table has none.
  static std::string LevelTitle(int buildIndex);

  Ref<Text> textNumLevel;
  Ref<Text> textNameLevel;
  /// The best stars; empty until the level is finished.
  Ref<Text> textStars;
  /// Shown on a finished level.
  Ref<SceneNode> finishedMark;
  /// Shown on the level being played.
  Ref<SceneNode> currentMark;
  /// The button's face, tinted `finishedColor` once the level is finished.
  Ref<Image> face;
  Rgba finishedColor{0.23f, 0.7f, 0.45f, 1.0f};

 private:
  Routine Load(int buildIndex);
  void ShowProgress(int buildIndex);

  Ref<Button> button_;
  int buildIndex_ = -1;  // of the level shown; -1 until SetLevel
};

}  // namespace rg
