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
  registry.Asset<RecipeOfDish>("RecipeOfDish")
      .Field("isStrictRecipe", &RecipeOfDish::isStrictRecipe)
      .Field("_stages", &RecipeOfDish::stages_)
      .Check([](const RecipeOfDish& recipe) -> std::string {
        // Only entering Finish ends a level: without it the level runs for ever.
        const auto& stages = recipe.Stages();
        if (stages.empty()) return "a recipe needs its stages, the last of them \"Finish\"";
        if (std::find(stages.begin(), stages.end(), ControllerScene::Stage::Finish) == stages.end())
          return "the recipe has no \"Finish\" stage, so its level could never end: add it to _stages";
        return {};
      });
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
      .Range(-1, 65535);
}

}  // namespace rg
