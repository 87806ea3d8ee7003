#pragma once
#include "level_flow/ControllerScene.h"

namespace rg {

/// Implemented by every component that reacts when the level enters a new stage.
class IChangeStateLevelListener {
 public:
  virtual ~IChangeStateLevelListener() = default;
  /// Called once for each stage the level enters, with the recipe's strict flag.
  virtual void OnChangeStateLevel(ControllerScene::Stage stage, bool isStrictRecipe) = 0;
};

}  // namespace rg
