#pragma once
#include <vector>

#include "app/AllTypes.h"
#include "food/ControllerFoodObjects.h"
#include "level_flow/ChangeStateLevelListener.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/IChangerStateLevel.h"
#include "movable/MovableRig.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace rg::test {

using Stage = ControllerScene::Stage;

/// Stands in for the level: notes every completion and, when given a next stage, broadcasts
/// it to the registry before the report returns, as the level controller does.
class StageRecorder : public Component, public IChangerStateLevel {
 public:
  void StageComplete() override {
    completed.push_back(registry->CurrentStage());
    if (next.empty()) return;
    const Stage stage = next.front();
    next.erase(next.begin());
    registry->OnChangeStateLevel(stage, true);
  }

  ControllerFoodObjects* registry = nullptr;
  std::vector<Stage> completed;
  std::vector<Stage> next;
};

/// The gripper rig with the food cases, a food registry on a node with the stage wiring, and
/// builders for foods with a visible mesh below them.
class FoodRig : public MovableRig {
 protected:
  // Templates copy only registered components.
  FoodRig() { app::RegisterAllTypes(); }

  /// A food of type `T` at `at` for `task`, with a mesh child and a convex trigger mesh collider.
  template <class T>
  T* MakeFood(const char* name, Vec3 at, Stage task = Stage::None) {
    T* food = MakeObject<T>(name, at, task);
    return food;
  }

  /// The registry, woken after `fill` has set its editor lists.
  template <class Fill>
  ControllerFoodObjects* MakeRegistry(Fill fill) {
    auto n = Detached("Foods");
    n->AddComponent<ChangeStateLevelListener>();
    ChangerStateLevel& changer = n->AddComponent<ChangerStateLevel>();
    recorder = &n->AddComponent<StageRecorder>();
    changer.AddListener(recorder);
    registry = &n->AddComponent<ControllerFoodObjects>();
    recorder->registry = registry;
    fill(*registry);
    Wake(scene(), std::move(n));
    return registry;
  }

  ControllerFoodObjects* registry = nullptr;
  StageRecorder* recorder = nullptr;
};

}  // namespace rg::test
