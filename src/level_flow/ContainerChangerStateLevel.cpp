#include "level_flow/ContainerChangerStateLevel.h"

namespace rg {

void ContainerChangerStateLevel::Awake() {
  for (const auto& changer : changerStateLevels)
    if (changer) changer->AddListener(this);
}

ActionToken ContainerChangerStateLevel::AddChangeStageListener(std::function<void()> action) {
  return _onChangeStage += std::move(action);
}

void ContainerChangerStateLevel::StageComplete() { _onChangeStage.Invoke(); }

}  // namespace rg
