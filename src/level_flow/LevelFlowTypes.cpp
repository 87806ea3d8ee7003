/*
 * Teaches the level-file codec the stage and layer names, the stage-flow components with their
 * fields, and the recipe asset, together with the checks on their data. The enum names come from
 * the kStages and kLayers tables, so a new row there is registered without a change here.
 * RecipeProblem and StarTimesProblem return the text of the first problem they find, and an empty
 * text when they find none.
 */
#include "level_flow/LevelFlowTypes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "camera/ControllerMoveCamera.h"
#include "level_flow/ChangeStateLevelListener.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/ContainerChangeStateLevelListener.h"
#include "level_flow/ContainerChangerStateLevel.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/ICoinsView.h"
#include "level_flow/ICompletionView.h"
#include "level_flow/RecipeOfDish.h"
#include "level_flow/StageStepRequests.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/widgets/UiCall.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// Names an entry for an error text, counting from 0, as in "entry 3 (SliceOnion)", with "?" for a
// number outside the stage table. The index must lie within the list.
std::string StageAt(const std::vector<Stage>& stages, std::size_t i) {
  const StageInfo* info = FindStage(stages[i]);
  return "entry " + std::to_string(i) + " (" + (info ? std::string(info->name) : "?") + ")";
}

// The stages are played in list order and only entering Finish ends a level. Food stages may
// come again (a second cutlet); what completes each time is the level's to hold, and
// `check` counts it.
std::string RecipeProblem(const RecipeOfDish& recipe) {
  const auto& stages = recipe.Stages();
  if (stages.empty()) return "a recipe needs its stages, the last of them \"Finish\"";
  // This finds the first Finish, so a second one is refused below as a stage after the end. [None,
  // FryPizza, Finish, PourSeeds] is reported at entry 2.
  const auto finish = std::find(stages.begin(), stages.end(), Stage::Finish);
  if (finish == stages.end())
    return "the recipe has no \"Finish\" stage, so its level could never end: add it to _stages";
  if (finish + 1 != stages.end())
    return StageAt(stages, static_cast<std::size_t>(finish - stages.begin())) +
           " ends the level, so the stages after it are never played: make \"Finish\" the last entry";
  // Entry 0 is left out because the controller's default index of 0 is stepped before a stage is
  // entered, so that entry may be a None placeholder.
  for (std::size_t i = 1; i < stages.size(); ++i) {
    const Stage s = stages[i];
    if (s == Stage::None)
      return StageAt(stages, i) + " means no stage, which only the first entry may stand for: remove it";
    const bool once = s == Stage::FillingBox || s == Stage::ClosingBox || s == Stage::PaintingBox;
    // Only the entries before i are searched, and getting back the end of that range means no
    // earlier copy. In [None, FillingBox, PutCutlet, FillingBox, Finish] the entry at 3 is
    // refused.
    if (once && std::find(stages.begin(), stages.begin() + static_cast<std::ptrdiff_t>(i), s) !=
                    stages.begin() + static_cast<std::ptrdiff_t>(i))
      return StageAt(stages, i) + " comes a second time, and a box is filled, closed and painted once: remove it";
  }
  return {};
}

}  // namespace

void RegisterLevelFlowTypes() {
  std::vector<std::pair<std::string, Stage>> stages;
  for (const StageInfo& info : kStages) stages.emplace_back(info.name, info.stage);
  EnumTable::Register<Stage>(stages);
  std::vector<std::pair<std::string, Layer>> layers;
  for (const LayerInfo& info : kLayers) layers.emplace_back(info.name, info.layer);
  EnumTable::Register<Layer>(layers);

  auto& registry = TypeRegistry::Instance();
  registry.Component<ChangeStateLevelListener>("ChangeStateLevelListener");
  registry.Component<ContainerChangeStateLevelListener>("ContainerChangeStateLevelListener")
      .Field("stateLevelListeners", &ContainerChangeStateLevelListener::stateLevelListeners);
  registry.Component<ChangerStateLevel>("ChangerStateLevel");
  // Level-data calls (a tape roll's end of taping) report a stage done through it, the way
  // code reports.
  UiMethods::Register<ChangerStateLevel>("StageComplete", &ChangerStateLevel::Report);
  registry.Component<ContainerChangerStateLevel>("ContainerChangerStateLevel")
      .Field("changerStateLevels", &ContainerChangerStateLevel::changerStateLevels);
  // stages_ is private; RecipeOfDish befriends this function so that the member's address can be
  // taken here. Files spell the field _stages, the name RecipeProblem's message uses as well.
  registry.Asset<RecipeOfDish>("RecipeOfDish")
      .Field("isStrictRecipe", &RecipeOfDish::isStrictRecipe)
      .Field("_stages", &RecipeOfDish::stages_)
      .Check(RecipeProblem);
  // The camera has no Required check, which matches the null test in Finish. An index of -1 starts
  // play at entry 0, the default 0 at entry 1.
  registry.Component<ControllerScene>("ControllerScene")
      .Field("controllerUi", &ControllerScene::controllerUi)
      .Check(Required(&ControllerScene::controllerUi,
                      "a level controller needs the HUD's ControllerUI: set it to \"@id:ControllerUI\""))
      .Field("controllerRestart", &ControllerScene::controllerRestart)
      .Check(Required(&ControllerScene::controllerRestart,
                      "a level controller needs the restart controls: set it to \"@id:ControllerRestart\""))
      .Field("viewComplete", &ControllerScene::viewComplete)
      .Check(Required(&ControllerScene::viewComplete,
                      "a level controller needs the completion view: set it to \"@id:ViewComplete\""))
      .Field("controllerMoveCamera", &ControllerScene::controllerMoveCamera)
      .Field("recipeOfDish", &ControllerScene::recipeOfDish)
      .Check(Required(&ControllerScene::recipeOfDish,
                      "a level controller needs its recipe: set it to the path of a RecipeOfDish asset"))
      .Field("currentStage", &ControllerScene::currentStage)
      .Field("currentIndexStage", &ControllerScene::currentIndexStage)
      .Range(-1, 65535)
      .Field("starTimes", &ControllerScene::starTimes)
      .Check([](const ControllerScene& level) { return ControllerScene::StarTimesProblem(level.starTimes); });
}

}  // namespace rg
