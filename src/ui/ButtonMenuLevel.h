#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace rg {

class SplashScreenLevel;

/// One button of the level menu: shows its level and loads that level's scene on a click.
class ButtonMenuLevel : public Component {
 public:
  /// Shows `level` (1-based) and adds a click that loads build index `level` - 1. Each call
  /// adds one more click callback. The splash is not used.
  void SetLevel(int level, SplashScreenLevel* screenLevel);

  Ref<Text> textNumLevel;
  Ref<Text> textNameLevel;

 private:
  Routine Load(int buildIndex);

  Ref<Button> button_;
};

}  // namespace rg
