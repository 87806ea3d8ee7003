#include "ui/ControllerMenuLevels.h"

#include "platform/scene/SceneNode.h"

namespace rg {

void ControllerMenuLevels::Awake() {
  _buttonMenuLevel.clear();
  for (auto* button : Node().GetComponentsInChildren<ButtonMenuLevel>(true)) _buttonMenuLevel.push_back(button);
  for (std::size_t i = 0; i < _buttonMenuLevel.size(); ++i)
    _buttonMenuLevel[i]->SetLevel(static_cast<int>(i) + 1, splashScreenLevel.get());
}

void ControllerMenuLevels::Close() { Node().SetActive(false); }

}  // namespace rg
