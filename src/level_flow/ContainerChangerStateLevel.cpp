/*
 * Gathers reports from the listed changers into one action.
 */
#include "level_flow/ContainerChangerStateLevel.h"

namespace rg {

void ContainerChangerStateLevel::Awake() {
  // Runs once over the list, so a changer added later is not connected. Each changer keeps only
  // its latest container.
  for (const auto& changer : changerStateLevels)
    if (changer) changer->AddListener(this);
}

ActionToken ContainerChangerStateLevel::AddChangeStageListener(std::function<void()> action) {
  return onChangeStage_ += std::move(action);
}

ActionToken ContainerChangerStateLevel::AddChangeStageListener(const Object& owner, std::function<void()> action) {
  return onChangeStage_.Add(owner, std::move(action));
}

void ContainerChangerStateLevel::StageComplete() { onChangeStage_.Invoke(); }

}  // namespace rg
