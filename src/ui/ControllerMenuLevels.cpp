/*
 * Fits the menu's buttons to the scenes of the build, then numbers them from 1 in list order.
 * Matching has to come before SetLevel, so that copied buttons get their own level too.
 */
#include "ui/ControllerMenuLevels.h"

#include <algorithm>

#include "platform/assets/Template.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ControllerMenuLevels::Awake() {
  buttonMenuLevel_.clear();
  for (auto* button : Node().GetComponentsInChildren<ButtonMenuLevel>(true)) buttonMenuLevel_.push_back(button);
  MatchButtonsToBuildList();
  for (std::size_t i = 0; i < buttonMenuLevel_.size(); ++i)
    buttonMenuLevel_[i]->SetLevel(static_cast<int>(i) + 1, splashScreenLevel.get());
}

void ControllerMenuLevels::MatchButtonsToBuildList() {
  // A negative count becomes 0 here instead of a huge unsigned number.
  const auto scenes = static_cast<std::size_t>(std::max(0, SceneManager::SceneCountInBuildSettings()));
  if (buttonMenuLevel_.empty() || scenes == 0) return;
  // Refers to the node, not to the list's element, so it stays good while the list grows.
  SceneNode& last = buttonMenuLevel_.back()->Node();
  while (buttonMenuLevel_.size() < scenes) {
    SceneNode* copy = Instantiate(last, last.Parent());
    buttonMenuLevel_.push_back(copy ? copy->GetComponent<ButtonMenuLevel>() : nullptr);
    // A failed copy is taken out again, and the menu goes on with fewer buttons than scenes.
    if (!buttonMenuLevel_.back()) {
      buttonMenuLevel_.pop_back();
      return;
    }
  }
  // With 5 buttons and 3 scenes, those at 3 and 4 go, and the resize keeps Awake from numbering
  // them.
  for (std::size_t i = scenes; i < buttonMenuLevel_.size(); ++i) Destroy(&buttonMenuLevel_[i]->Node());
  buttonMenuLevel_.resize(scenes);
}

void ControllerMenuLevels::Close() { Node().SetActive(false); }

}  // namespace rg
