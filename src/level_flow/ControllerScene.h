#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level_flow/Layer.h"
#include "level_flow/Stage.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class ICoinsView;
class ICompletionView;
class StageStepRequests;
class ControllerMoveCamera;
class ContainerChangeStateLevelListener;
class ContainerChangerStateLevel;
class RecipeOfDish;

/// The level controller: runs the recipe's stages one after another, broadcasting each
/// through the listener container on its node, advances on every completion report and
/// ends the level on entering `Finish` (analytics event, coins, finish view).
class ControllerScene : public Component {
 public:
  /// The stage vocabulary (level_flow/Stage.h), named where the game's classes expect it.
  using Stage = rg::Stage;
  using Layer = rg::Layer;

  /// "FillingBox" for `Stage::FillingBox`; the number as text for a value without a name.
  static std::string StageName(Stage stage);
  /// Number of stages: every value from `None` to the last.
  static constexpr int kStageCount = rg::kStageCount;
  /// The physics layer name of a `Layer` value ("PackObjectWithShadow", "PackObject", "Utils").
  static const char* LayerName(Layer layer);

  /// The coins a level at build index `buildIndex` awards: 50 x (index + 1), at most the
  /// largest stored total.
  static int CoinsForLevel(int buildIndex);
  /// The stars a finish after `seconds` earns against `starTimes` (the times for three, two
  /// and one star, increasing): 3 within the first, 0 beyond the last or without times.
  static int StarsFor(double seconds, const std::vector<float>& starTimes);
  /// What is wrong with a level's star times ("" when they are fine or absent).
  static std::string StarTimesProblem(const std::vector<float>& starTimes);

  /// Kills the previous scene's tweens, takes the recipe and wires the stage controls.
  void Awake() override;
  /// Schedules the first advance half a second into the level.
  void Start() override;

  /// The stage in force.
  Stage State() const { return currentStage; }
  int CurrentIndexStage() const { return currentIndexStage; }

  /// The HUD's coin count, the restart controls' stage steps and the completion view.
  Ref<ICoinsView> controllerUi;
  Ref<StageStepRequests> controllerRestart;
  Ref<ICompletionView> viewComplete;
  Ref<ControllerMoveCamera> controllerMoveCamera;
  std::shared_ptr<RecipeOfDish> recipeOfDish;
  Stage currentStage = Stage::None;
  int currentIndexStage = 0;
  /// Seconds within which a finish earns three, two and one star; empty: no stars.
  std::vector<float> starTimes;

 private:
  /// Stores the stage and broadcasts it to every listener before returning.
  void SetState(Stage stage);
  void NextStage();
  void LastStage();
  void Finish();
  /// The stored coin total ("Coins", 0 when never stored or negative).
  int Coins() const;
  /// The build index of the active scene.
  int CurrentLevel() const;
  /// The active scene's name in the build list (its build index as text when it has none),
  /// which its stored record goes by.
  std::string LevelName() const;

  Ref<ContainerChangeStateLevelListener> containerChangeStateLevelListener_;
  Ref<ContainerChangerStateLevel> containerChangerStateLevel_;
  // The recipe's own list: the controller reads it through the shared asset.
  std::shared_ptr<RecipeOfDish> recipe_;
  bool isStrictRecipe_ = false;
  double startTime_ = 0;  // the game time the level began at
};

}  // namespace rg
