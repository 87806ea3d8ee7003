#pragma once
#include <vector>

#include "level_flow/ControllerScene.h"
#include "platform/codec/Asset.h"

namespace rg {

/// A level's recipe: its stages in order of play and whether it is strict.
class RecipeOfDish : public Asset {
 public:
  /// The stage list itself (shared with whoever reads it, not a copy).
  std::vector<ControllerScene::Stage>& Stages() { return stages_; }
  const std::vector<ControllerScene::Stage>& Stages() const { return stages_; }
  bool IsStrictRecipe() const { return isStrictRecipe; }

  bool isStrictRecipe = false;

 private:
  friend void RegisterLevelFlowTypes();
  std::vector<ControllerScene::Stage> stages_;
};

}  // namespace rg
