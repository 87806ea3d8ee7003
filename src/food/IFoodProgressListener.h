#pragma once
#include "level_flow/ControllerScene.h"

namespace rg {

/// Told how far a food's stage has come: `done` of `total` steps (cuts of a slicing, shakes of
/// the jar, strokes over the grater, slices dropped from a pile, degrees of toasting). Foods
/// find the first one in the scene; the stage names the count, so a late report of a stage
/// gone by can be told apart.
class IFoodProgressListener {
 public:
  virtual ~IFoodProgressListener() = default;
  virtual void OnFoodProgress(ControllerScene::Stage stage, int done, int total) = 0;
};

}  // namespace rg
