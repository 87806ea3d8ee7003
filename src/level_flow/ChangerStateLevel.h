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

  bool HasChanger() const { return static_cast<bool>(_changer); }

 private:
  Ref<IChangerStateLevel> _changer;
};

}  // namespace rg
