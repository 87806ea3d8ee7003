#pragma once
#include "platform/core/Action.h"

namespace rg {

/// The requests to step the level a stage forward or back by hand (the restart controls'
/// buttons). The level controller subscribes to both.
class StageStepRequests {
 public:
  virtual ~StageStepRequests() = default;

  Action<> nextStageAction;
  Action<> lastStageAction;
};

}  // namespace rg
