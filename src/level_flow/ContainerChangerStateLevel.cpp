/*
 * Gathers the reports of many changers into one action: Awake points each listed changer here, so
 * a report made before that does not arrive, and StageComplete then calls the subscribers.
 */
#include "level_flow/ContainerChangerStateLevel.h"

namespace rg {

void ContainerChangerStateLevel::Awake() {
  for (const auto& changer : changerStateLevels)
    if (changer) changer->AddListener(this);
}

ActionToken ContainerChangerStateLevel::AddChangeStageListener(std::function<void()> action) {
  return _onChangeStage += std::move(action);
}

ActionToken ContainerChangerStateLevel::AddChangeStageListener(const Object& owner, std::function<void()> action) {
  return _onChangeStage.Add(owner, std::move(action));
}

void ContainerChangerStateLevel::StageComplete() { _onChangeStage.Invoke(); }

}  // namespace rg
