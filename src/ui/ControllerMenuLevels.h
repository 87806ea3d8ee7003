#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "ui/ButtonMenuLevel.h"
#include "ui/SplashScreenLevel.h"

namespace rg {

/// The level menu: numbers every level button below it, inactive ones included, in
/// hierarchy order, so that the i-th button (from 0) opens build index i. The menu holds one
/// button per scene of the build list: the last button is copied for scenes beyond the
/// buttons a menu file lays out, and buttons beyond the build list are removed.
class ControllerMenuLevels : public Component {
 public:
  void Awake() override;
  /// Switches the menu off; the HUD's menu button or Escape brings it back as it was.
  void Close();

  Ref<SplashScreenLevel> splashScreenLevel;

 private:
  void MatchButtonsToBuildList();

  std::vector<Ref<ButtonMenuLevel>> buttonMenuLevel_;
};

}  // namespace rg
