#pragma once
#include "level_flow/IChangerStateLevel.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// On a reporting node: forwards a completion report to the level's changer container.
class ChangerStateLevel : public Component {
 public:
  /// Sets the one changer reports go to, replacing any earlier one.
  void AddListener(IChangerStateLevel* changer);
  /// Forwards the report; logs a warning when no container lists this component.
  void StageComplete();
  /// A report made by level data (a tape roll's end of taping): it goes the way of every
  /// report, through `ChangeStateLevelUtils::StageComplete`, so the event log, the stage-done
  /// sound and the burst hear of it too.
  void Report();

  bool HasChanger() const { return static_cast<bool>(changer_); }

 private:
  Ref<IChangerStateLevel> changer_;
};

}  // namespace rg
