#pragma once
#include <functional>
#include <vector>

#include "level_flow/ChangerStateLevel.h"
#include "level_flow/IChangerStateLevel.h"
#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// On the level controller's node: collects the reports of the level's changers and passes
/// them on to its subscribers (the level controller's advance).
class ContainerChangerStateLevel : public Component, public IChangerStateLevel {
 public:
  /// Makes every listed changer forward its reports here.
  void Awake() override;
  /// Subscribes `action` to every completion report.
  ActionToken AddChangeStageListener(std::function<void()> action);
  /// The same, for as long as `owner` lives.
  ActionToken AddChangeStageListener(const Object& owner, std::function<void()> action);
  /// Calls the subscribers, if any.
  void StageComplete() override;

  std::vector<Ref<ChangerStateLevel>> changerStateLevels;

 private:
  Action<> onChangeStage_;
};

}  // namespace rg
