/*
 * Fills one level button from the scene list, the text table and the stored records, and starts
 * the level's scene on a click. SetLevel has to come first: it keeps the build index that OnEnable
 * later uses to refresh the progress. Levels count from 1 and build indices from 0, so level 3 is
 * build index 2.
 */
#include "ui/ButtonMenuLevel.h"

#include <string>

#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/LevelRecords.h"
#include "ui/UiTexts.h"

namespace rg {

void ButtonMenuLevel::SetLevel(int level, SplashScreenLevel*) {
  if (textNumLevel) textNumLevel->SetText(std::to_string(level));
  if (textNameLevel) textNameLevel->SetText(LevelTitle(level - 1));
  buildIndex_ = level - 1;
  ShowProgress(buildIndex_);
  if (!button_) button_ = Node().GetComponent<Button>();
  if (!button_) return;
  button_->onClick.Add(*this, [this, level] { StartRoutine(Load(level - 1)); });
}

// The component may be enabled before SetLevel has run; the index is still -1 then and there is
// nothing to show.
void ButtonMenuLevel::OnEnable() {
  if (buildIndex_ >= 0) ShowProgress(buildIndex_);
}

// The row always has kMaxStars signs: a higher count fills it, and zero or less leaves every star
// hollow.
std::string ButtonMenuLevel::StarsText(int stars) {
  std::string text;
  for (int i = 0; i < LevelRecords::kMaxStars; ++i) text += i < stars ? "★" : "☆";
  return text;
}

std::string ButtonMenuLevel::LevelTitle(int buildIndex) {
  const std::string name = SceneManager::SceneName(buildIndex);
  if (const std::string* title = name.empty() ? nullptr : UiTexts::Find("level." + name)) return *title;
  return *UiTexts::Find("menu.levelName") + std::to_string(buildIndex + 1);
}

// A scene without a name counts as unfinished, and its records are never asked for.
void ButtonMenuLevel::ShowProgress(int buildIndex) {
  const std::string name = SceneManager::SceneName(buildIndex);
  StoredSettings& settings = StoredSettings::Instance();
  const bool finished = !name.empty() && LevelRecords::IsFinished(settings, name);
  if (textStars) textStars->SetText(finished ? StarsText(LevelRecords::BestStars(settings, name)) : std::string());
  if (finishedMark) finishedMark->SetActive(finished);
  if (face && finished) face->color = finishedColor;
  if (currentMark) currentMark->SetActive(buildIndex == SceneManager::ActiveSceneBuildIndex());
}

// Waits frame by frame until the load is done or has failed, and ends at once if no operation was
// returned.
Routine ButtonMenuLevel::Load(int buildIndex) {
  auto operation = SceneManager::LoadSceneAsync(buildIndex);
  while (operation && !operation->isDone && !operation->failed) co_await NextFrame{};
}

}  // namespace rg
