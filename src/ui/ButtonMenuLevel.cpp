#include "ui/ButtonMenuLevel.h"

#include <string>

#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"
#include "ui/UiTexts.h"

namespace rg {

void ButtonMenuLevel::SetLevel(int level, SplashScreenLevel*) {
  if (textNumLevel) textNumLevel->SetText(std::to_string(level));
  if (textNameLevel) textNameLevel->SetText(*UiTexts::Find("menu.levelName") + std::to_string(level));
  if (!_button) _button = Node().GetComponent<Button>();
  if (!_button) return;
  Ref<ButtonMenuLevel> self(this);
  _button->onClick += [self, level] {
    if (self) self->StartRoutine(self->Load(level - 1));
  };
}

Routine ButtonMenuLevel::Load(int buildIndex) {
  auto operation = SceneManager::LoadSceneAsync(buildIndex);
  while (operation && !operation->isDone && !operation->failed) co_await NextFrame{};
}

}  // namespace rg
