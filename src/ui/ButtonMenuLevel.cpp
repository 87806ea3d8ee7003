#include "ui/ButtonMenuLevel.h"

#include <string>

#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"
#include "ui/UiTexts.h"

namespace rg {

void ButtonMenuLevel::SetLevel(int level, SplashScreenLevel*) {
  if (textNumLevel) textNumLevel->SetText(std::to_string(level));
  if (textNameLevel) textNameLevel->SetText(*UiTexts::Find("menu.levelName") + std::to_string(level));
  if (!button_) button_ = Node().GetComponent<Button>();
  if (!button_) return;
  button_->onClick.Add(*this, [this, level] { StartRoutine(Load(level - 1)); });
}

Routine ButtonMenuLevel::Load(int buildIndex) {
  auto operation = SceneManager::LoadSceneAsync(buildIndex);
  while (operation && !operation->isDone && !operation->failed) co_await NextFrame{};
}

}  // namespace rg
