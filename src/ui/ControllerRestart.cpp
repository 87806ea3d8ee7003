/*
 * Turns calls from the level's controls into scene loads and stage requests, and keeps a
 * frames-per-second label. The next level and the menu go through LoadBehindSplash, which hands
 * the load to the splash as a callback or runs it at once when there is no splash.
 */
#include "ui/ControllerRestart.h"

#include <string>

#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

void ControllerRestart::Awake() {
  if (splashScreenLevel_) splashScreenLevel_->Node().SetActive(true);
}

void ControllerRestart::Start() {
  buttonRestart_ = Node().GetComponent<Button>();
  if (!buttonRestart_) return;
  Ref<ControllerRestart> self(this);
  buttonRestart_->onClick += [self] {
    if (!self || !self->groupButtons) return;
    SceneNode& group = *self->groupButtons;
    // ActiveInHierarchy also counts the parents, so a group under a switched-off parent is taken
    // as hidden and gets switched on.
    group.SetActive(!group.ActiveInHierarchy());
  };
}

void ControllerRestart::Update() {
  second += Time::DeltaTime();
  ++countFrame;
  // Frame times such as 1/60 s do not add up to exactly 1 in floats; the allowance, far
  // below any frame time, lets sixty of them make a second.
  if (second >= 1.0f - kSecondAllowance) {
    // Subtracting keeps the remainder: at 1.01 s, 0.01 s counts towards the next second.
    second -= 1.0f;
    if (fps) fps->SetText(std::to_string(countFrame));
    countFrame = 0;
  }
}

int ControllerRestart::IndexCurrentScene() const { return SceneManager::ActiveSceneBuildIndex(); }

void ControllerRestart::ReloadScene() { SceneManager::LoadSceneAsync(IndexCurrentScene()); }

void ControllerRestart::NextScene() { LoadBehindSplash(IndexCurrentScene() + 1); }

void ControllerRestart::LoadMenu() { LoadBehindSplash(0); }

void ControllerRestart::LoadBehindSplash(int index) {
  auto load = [index] { LoadAsync(index); };
  if (!splashScreenLevel_) {
    load();
    return;
  }
  splashScreenLevel_->Activate(load);
}

void ControllerRestart::LoadAsync(int index) {
  // With 5 scenes, the next level after index 4 asks for 5 and gets 0.
  if (index >= SceneManager::SceneCountInBuildSettings()) index = 0;
  SceneManager::LoadSceneAsync(index);
}

void ControllerRestart::NextStage() { nextStageAction.Invoke(); }

void ControllerRestart::LastStage() { lastStageAction.Invoke(); }

}  // namespace rg
