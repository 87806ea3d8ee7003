#pragma once

namespace rg {

class SceneNode;

/// The HUD's level menu as seen from outside the HUD (the bot opens and closes it): the
/// button that opens it and the overlay once opened.
class ILevelMenu {
 public:
  virtual ~ILevelMenu() = default;
  /// The node of the button that opens the menu; null when the HUD has none.
  virtual SceneNode* OpenMenuButton() const = 0;
  /// The menu overlay once opened, else null.
  virtual SceneNode* CanvasMenu() const = 0;
};

}  // namespace rg
