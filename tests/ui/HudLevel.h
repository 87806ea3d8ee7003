#pragma once

namespace rg::test {

/// A level made of the shipped HUD template and a level controller on the sample recipe.
inline constexpr const char* kHudLevel = R"({
  "nodes": [
    {"template": "templates/hud.json", "id": "hud"},
    {
      "id": "controller",
      "name": "LevelController",
      "components": [
        {"type": "ContainerChangeStateLevelListener",
         "stateLevelListeners": ["@hud:ChangeStateLevelListener", "@hud/ViewComplete:ChangeStateLevelListener"]},
        {"type": "ContainerChangerStateLevel"},
        {"type": "ControllerScene", "controllerUi": "@hud:ControllerUI",
         "controllerRestart": "@hud/RestartButton:ControllerRestart",
         "viewComplete": "@hud/ViewComplete:ViewComplete", "recipeOfDish": "recipes/sample.json"}
      ]
    }
  ]
})";

}  // namespace rg::test
