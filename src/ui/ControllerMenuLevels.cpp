/*
 * Awake collects the level buttons, matches their number to the build list and only then numbers
 * them, so that copied buttons get their label and click too.
 */
#include "ui/ControllerMenuLevels.h"

#include <algorithm>

#include "platform/assets/Template.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ControllerMenuLevels::Awake() {
  _buttonMenuLevel.clear();
  for (auto* button : Node().GetComponentsInChildren<ButtonMenuLevel>(true)) _buttonMenuLevel.push_back(button);
  MatchButtonsToBuildList();
  for (std::size_t i = 0; i < _buttonMenuLevel.size(); ++i)
    _buttonMenuLevel[i]->SetLevel(static_cast<int>(i) + 1, splashScreenLevel.get());
}

void ControllerMenuLevels::MatchButtonsToBuildList() {
  // Clamped before the cast, since a negative count would become a huge unsigned one.
  const auto scenes = static_cast<std::size_t>(std::max(0, SceneManager::SceneCountInBuildSettings()));
  if (_buttonMenuLevel.empty() || scenes == 0) return;
  // Refers to the node, not to the list's element, so it stays valid when push_back reallocates
  // the list.
  SceneNode& last = _buttonMenuLevel.back()->Node();
  while (_buttonMenuLevel.size() < scenes) {
    SceneNode* copy = Instantiate(last, last.Parent());
    _buttonMenuLevel.push_back(copy ? copy->GetComponent<ButtonMenuLevel>() : nullptr);
    if (!_buttonMenuLevel.back()) {
      _buttonMenuLevel.pop_back();
      return;
    }
  }
  // The surplus nodes are reached through the list, so they go before it shrinks: 5 buttons and 3
  // scenes destroy entries 3 and 4.
  for (std::size_t i = scenes; i < _buttonMenuLevel.size(); ++i) Destroy(&_buttonMenuLevel[i]->Node());
  _buttonMenuLevel.resize(scenes);
}

void ControllerMenuLevels::Close() { Node().SetActive(false); }

}  // namespace rg
