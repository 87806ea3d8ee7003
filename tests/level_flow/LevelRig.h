/*
 * Wires up a complete level for tests and keeps pointers to the parts they drive or inspect.
 * Report starts at the reporting node, whose changer is listed in the controller node's container;
 * stages come back through the listed per-node listeners, where StageListener records them. The
 * scene owns the nodes and components, so the rig's pointers are good only while that scene lives.
 */
#pragma once
// A level built in code: the controller node with both containers, a reporting node, a
// listening node, the HUD with its coin label, the restart controls and an inactive
// completion view. Everything is built under an inactive root and woken at once, as a
// loaded level wakes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/ControllerMoveCamera.h"
#include "level_flow/ChangeStateLevelListener.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/ContainerChangeStateLevelListener.h"
#include "level_flow/ContainerChangerStateLevel.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/RecipeOfDish.h"
#include "platform/scene/Scene.h"
#include "platform/widgets/Text.h"
#include "ui/ControllerRestart.h"
#include "ui/ControllerUI.h"
#include "ui/ViewComplete.h"

namespace rg::test {

using Stage = ControllerScene::Stage;

/// Registers on its node when created and notes every stage it hears.
class StageListener : public Component, public IChangeStateLevelListener {
 public:
  void Awake() override { ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this); }
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override {
    heard.push_back(stage);
    strict.push_back(isStrictRecipe);
    // Called after the stage is noted, so the callback already finds it at the end of heard. An
    // empty function is skipped.
    if (onStage) onStage(stage);
  }

  std::vector<Stage> heard;
  // Runs parallel to heard: strict[i] is the flag that came with heard[i].
  std::vector<bool> strict;
  std::function<void(Stage)> onStage;
};

// Tests fill this by position, as in {{stages}, 0, true}, so reordering the members would silently
// change what they ask for.
struct LevelOptions {
  std::vector<Stage> stages;
  // The entry the level starts from, not the first one broadcast: 0 makes the first advance go to
  // entry 1, and -1 makes it go to entry 0.
  int startIndex = 0;
  bool strict = false;
  bool withCamera = false;
};

class LevelRig {
 public:
  LevelRig(Scene& scene, const LevelOptions& options) {
    root = &scene.CreateNode("Level");
    // Must come before children are added. Under an active root the components would wake as they
    // are created, before their references are set.
    root->SetActive(false);

    auto recipe = std::make_shared<RecipeOfDish>();
    recipe->SetAssetPath("recipes/test.json");
    recipe->Stages() = options.stages;
    recipe->isStrictRecipe = options.strict;

    SceneNode& listening = scene.CreateNode("Listening", root);
    // Added ahead of StageListener, which registers on this same node when it wakes.
    perNode = &listening.AddComponent<ChangeStateLevelListener>();
    listener = &listening.AddComponent<StageListener>();

    SceneNode& reporting = scene.CreateNode("Reporting", root);
    reporter = &reporting;
    changer = &reporting.AddComponent<ChangerStateLevel>();

    SceneNode& hud = scene.CreateNode("Hud", root);
    hud.AddComponent<ChangeStateLevelListener>();
    SceneNode& coinsNode = scene.CreateNode("Coins", &hud);
    coins = &coinsNode.AddComponent<Text>();
    ui = &hud.AddComponent<ControllerUI>();
    ui->coinsText = coins;

    SceneNode& restartNode = scene.CreateNode("Restart", root);
    restart = &restartNode.AddComponent<ControllerRestart>();

    SceneNode& viewNode = scene.CreateNode("ViewComplete", root);
    // Has its own inactive flag, so waking the root does not open the view; that is left to the
    // level's completion.
    viewNode.SetActive(false);
    view = &viewNode.AddComponent<ViewComplete>();
    SceneNode& controls = scene.CreateNode("Controls", root);
    // The view switches these objects off when it opens, which lets a test see the change on a
    // plain node.
    view->levelActiveObjects = {&controls};
    this->controls = &controls;

    if (options.withCamera) {
      SceneNode& cameraNode = scene.CreateNode("Camera", root);
      camera = &cameraNode.AddComponent<ControllerMoveCamera>();
    }

    SceneNode& controllerNode = scene.CreateNode("Controller", root);
    listeners = &controllerNode.AddComponent<ContainerChangeStateLevelListener>();
    // Both listening nodes have to be listed here, the test's own and the HUD.
    listeners->stateLevelListeners = {perNode, hud.GetComponent<ChangeStateLevelListener>()};
    changers = &controllerNode.AddComponent<ContainerChangerStateLevel>();
    changers->changerStateLevels = {changer};
    controller = &controllerNode.AddComponent<ControllerScene>();
    controller->recipeOfDish = recipe;
    controller->currentIndexStage = options.startIndex;
    controller->controllerUi = ui;
    controller->controllerRestart = restart;
    controller->viewComplete = view;
    // Stays null when no camera was asked for, and the controller has to run without one.
    controller->controllerMoveCamera = camera;

    // Last on purpose: with all references set, the components wake together and find their
    // partners.
    root->SetActive(true);
  }

  /// Reports the current stage done the way a finishing component does.
  void Report() { ChangeStateLevelUtils::StageComplete(*reporter); }

  // None of these pointers own anything. All are set by the constructor except camera, which is
  // null without withCamera.
  SceneNode* root = nullptr;
  SceneNode* reporter = nullptr;
  SceneNode* controls = nullptr;
  ChangeStateLevelListener* perNode = nullptr;
  StageListener* listener = nullptr;
  ChangerStateLevel* changer = nullptr;
  ContainerChangeStateLevelListener* listeners = nullptr;
  ContainerChangerStateLevel* changers = nullptr;
  ControllerScene* controller = nullptr;
  ControllerUI* ui = nullptr;
  Text* coins = nullptr;
  ControllerRestart* restart = nullptr;
  ViewComplete* view = nullptr;
  ControllerMoveCamera* camera = nullptr;
};

}  // namespace rg::test
