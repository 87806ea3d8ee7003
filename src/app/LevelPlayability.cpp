/*
 * Judges from the loaded objects alone, without playing, whether a level can be played through,
 * and records what is wanting with a path into the level file. A LevelJudge is made for one scene
 * and run once: it finds the level controller, checks the stage channel and the parts of the
 * level's things, then walks the recipe in play order. An entry raises the count of its stage
 * before it is judged, so the checks can compare how often a stage has come with the foods listed
 * for it or with the stages that must come before it.
 */
#include "app/LevelPlayability.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autoplay/AutoplayGoal.h"
#include "common/TransformStart.h"
#include "food/ControllerFoodObjects.h"
#include "food/CuttingBoard.h"
#include "food/Dish.h"
#include "food/DishMarkers.h"
#include "food/GratedFoodObject.h"
#include "food/JarSeasonings.h"
#include "food/PointReleaseCheese.h"
#include "food/SliceableFoodObject.h"
#include "hand/ControllerHand.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/ControllerSwipe.h"
#include "hand/GripPoint.h"
#include "hand/PanelMoving.h"
#include "level_flow/ChangeStateLevelListener.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/ContainerChangeStateLevelListener.h"
#include "level_flow/ContainerChangerStateLevel.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/RecipeOfDish.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/PointMarkers.h"
#include "movable/PointRelease.h"
#include "movable/SoftBall.h"
#include "packing/Box.h"
#include "packing/BoxContainer.h"
#include "packing/BoxWing.h"
#include "packing/ControllerPackObjects.h"
#include "packing/ControllerPaint.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"
#include "packing/TapeStrip.h"
#include "platform/assets/SceneLoader.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace rg::app {

namespace {

using Stage = ControllerScene::Stage;

std::string NameOf(Stage stage) {
  const StageInfo* info = FindStage(stage);
  return info ? std::string(info->name) : std::to_string(static_cast<int>(stage));
}

std::string TypeNameOf(const Component& c) {
  const TypeInfo* type = TypeRegistry::Instance().TypeOf(c);
  return type ? type->name : c.TypeName();
}

// Walks the roots in their order. Callers that take element 0 depend on this order to settle which
// of several is judged; the pointers belong to the scene.
template <class T>
std::vector<T*> AllOf(const LoadedScene& scene) {
  std::vector<T*> out;
  for (const auto& root : scene.roots)
    for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
  return out;
}

template <class T, class List>
bool Lists(const List& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.get() == item; });
}

// Empty entries do not count: a list of three with one left empty offers two foods.
std::size_t CountLive(const ControllerFoodObjects::FoodList& foods) {
  return static_cast<std::size_t>(std::count_if(foods.begin(), foods.end(), [](const auto& f) { return bool(f); }));
}

// dynamic_cast of a null pointer gives null, so empty entries are passed over; a subclass of T is
// accepted.
template <class T>
bool AnyIs(const ControllerFoodObjects::FoodList& foods) {
  return std::any_of(foods.begin(), foods.end(), [](const auto& f) { return dynamic_cast<const T*>(f.get()); });
}

// The stage a slicing stage slices, put on the board by the placing stage; the plating stage
// that takes its slices.
struct SlicedFood {
  Stage place, slice, plate;
};
// Each row ties three stages together: CheckSlicing uses place and slice, and CheckFoodStage uses
// plate and slice to accept slices in place of listed foods. A new sliceable food needs its row
// here, or its slicing stage is judged like a stage with a food list, and CheckPartners must learn
// its placing stage.
constexpr SlicedFood kSlicedFoods[] = {
    {Stage::PlaceTomatoOnBoard, Stage::SliceTomato, Stage::PutSliceTomatoOnPlate},
    {Stage::PlaceOnionOnBoard, Stage::SliceOnion, Stage::PutSliceOnionOnPlate},
    {Stage::PlaceSalamiOnBoard, Stage::SliceSalami, Stage::PutSliceSalamiOnPlate},
};

enum class Trigger { Any, Yes, No };

// Looks at the node's own colliders, not at those below it. Yes asks for a trigger, No for a solid
// collider, and one match among several is enough.
bool HasCollider(const SceneNode& node, Trigger trigger) {
  for (const Collider* c : node.GetComponents<Collider>())
    if (trigger == Trigger::Any || c->IsTrigger() == (trigger == Trigger::Yes)) return true;
  return false;
}

// What a thing of the level cannot work without, on its own node or below it: a grabbable
// thing is a body with a collider, a place to put things is a trigger volume, and so on.
struct NeededPart {
  // Completes the sentence "<type> on '<node>' needs ...: add it" built in Require, so it is a
  // noun phrase without a full stop.
  const char* part;  // for the message
  bool (*present)(const SceneNode& node);
};

template <class T>
bool Below(const SceneNode& node) {
  return node.GetComponentInChildren<T>(true) != nullptr;
}
template <class T>
bool OnNode(const SceneNode& node) {
  return node.GetComponent<T>() != nullptr;
}
bool SomeCollider(const SceneNode& node) { return node.GetComponentInChildren<Collider>(true) != nullptr; }
bool TriggerOnNode(const SceneNode& node) { return HasCollider(node, Trigger::Yes); }
bool ColliderOnNode(const SceneNode& node) { return HasCollider(node, Trigger::Any); }
// The bottom and the four walls that keep what is packed in the box, on the box's own
// children (the wings' flaps lie deeper).
bool BoxSides(const SceneNode& node) {
  // Counts children, not colliders: a child with three solid colliders adds one. Four walls
  // without a bottom give 4 and are refused; further solid children do no harm.
  int solid = 0;
  for (const auto& child : node.Children()) solid += HasCollider(*child, Trigger::No) ? 1 : 0;
  return solid >= 5;
}

// The stages that CheckStage judges at their first entry alone; the others can be looked at again
// when they return, since their counts matter.
bool IsPackingStage(Stage s) { return s == Stage::FillingBox || s == Stage::ClosingBox || s == Stage::PaintingBox; }

// Judges one level; each finding names the place in the level file that needs the change.
class LevelJudge {
 public:
  LevelJudge(const CheckedScene& scene, ContentCheckReport& report) : scene_(scene), report_(report) {}

  void Run() {
    // A scene outside the build list may do without a controller and is then not judged at all; in
    // the list that is an error, with an empty path because there is no node to point to.
    const std::vector<ControllerScene*> controllers = AllOf<ControllerScene>(scene_.loaded);
    if (controllers.empty()) {
      if (scene_.buildIndex >= 0)
        Error("",
              "a level of the build list needs its level controller: a node with a ControllerScene, a "
              "ContainerChangeStateLevelListener and a ContainerChangerStateLevel");
      return;
    }
    for (std::size_t i = 1; i < controllers.size(); ++i)
      Error(PathOf(*controllers[i]),
            "a level has one level controller, and this is a second ControllerScene: remove it");
    // The first controller is judged even when there are more. controller_ and recipePath_ must be
    // set before the checks below, which read them without a test.
    controller_ = controllers[0];
    recipePath_ = JsonPointer(PathOf(*controller_), "recipeOfDish");
    // Runs before the recipe walk because it finds changers_, which RequireChanger needs to judge
    // the stages' reporters. This and CheckParts do not read the recipe, so their findings come
    // out even when it is missing.
    CheckChannel();
    CheckParts();
    if (!controller_->recipeOfDish) return;  // refused at load already
    CheckStart();
    // A development scene with a goal list is played by its goals, not stage by stage.
    if (scene_.buildIndex < 0 && !AllOf<AutoplayGoal>(scene_.loaded).empty()) return;
    const auto& stages = controller_->recipeOfDish->Stages();
    // With currentIndexStage 0 the walk starts at entry 1, with -1 at entry 0; a lower index is
    // clamped to entry 0 as well. The count goes up before CheckStage, so a stage that comes for
    // the first time finds TimesSoFar equal to 1.
    for (std::size_t i = FirstPlayed(); i < stages.size(); ++i) {
      ++timesSoFar_[stages[i]];
      CheckStage(i);
    }
  }

 private:
  void Error(const std::string& path, const std::string& message) { report_.errors.Add(scene_.display, path, message); }
  void Warning(const std::string& path, const std::string& message) {
    report_.warnings.Add(scene_.display, path, message);
  }
  std::string PathOf(const Component& c) const { return scene_.loaded.PathOf(c); }
  std::string Entry(std::size_t i) const {
    return "the stage " + NameOf(controller_->recipeOfDish->Stages()[i]) + " (entry " + std::to_string(i) + " of " +
           controller_->recipeOfDish->AssetPath() + ")";
  }

  // Each thing of the level with the parts it cannot work without.
  void CheckParts() {
    Require<MovedObject>({{"a RigidBody on its node", OnNode<RigidBody>},
                          {"a collider on its node or below it, for the gripper to touch", SomeCollider}});
    Require<PointRelease>({{"a trigger collider on its node, the volume where things are let go", TriggerOnNode}});
    Require<BoxContainer>(
        {{"a trigger collider on its node, the volume that counts what lies in the box", TriggerOnNode}});
    Require<Box>({{"a RigidBody on its node", OnNode<RigidBody>},
                  {"its bottom and four walls: a solid collider on each of five of its children", BoxSides},
                  {"a PointRelease below it, the opening that items are let go over", Below<PointRelease>}});
    Require<BoxWing>({{"a collider on its node, for the gripper to touch", ColliderOnNode}});
    Require<PanelMoving>({{"a collider on its node, the surface the target slides on", ColliderOnNode},
                          {"a TransformStart on its node", OnNode<TransformStart>}});
    Require<Dish>({{"a trigger collider on its node, the volume that takes the gripper over the plate", TriggerOnNode},
                   {"a BasisOfDish below it, where the pile begins", Below<BasisOfDish>}});
    Require<GripPoint>({{"a trigger collider on its node, the volume that touches what it may take", TriggerOnNode}});
    Require<PointStartScotch>({{"a trigger collider on its node, where the tape roll starts", TriggerOnNode}});
    Require<SprayObject>({{"a PointRotation below it, the attitude it is held in to paint", Below<PointRotation>},
                          {"a TransformStart on its node, to go back to the rack", OnNode<TransformStart>}});
    if (!AllOf<ControllerHand>(scene_.loaded).empty() && AllOf<ControllerPanelsMoving>(scene_.loaded).empty())
      Error("", "the arm's target slides on movement panels: add a ControllerPanelsMoving with its panels");
  }

  template <class T>
  void Require(std::initializer_list<NeededPart> parts) {
    // Each missing part is an error of its own, so a Box without body and walls is told both in
    // one run. The type name is looked up from the object, not from T, so that the message fits a
    // subclass too.
    for (const T* thing : AllOf<T>(scene_.loaded))
      for (const NeededPart& part : parts)
        if (!part.present(thing->Node()))
          Error(PathOf(*thing),
                TypeNameOf(*thing) + " on '" + thing->Node().Name() + "' needs " + part.part + ": add it");
  }

  // The level controller's node broadcasts each stage to the listed per-node listeners and
  // takes the reports of the listed changers; whoever registers must be reachable.
  void CheckChannel() {
    const SceneNode& node = controller_->Node();
    listeners_ = node.GetComponent<ContainerChangeStateLevelListener>();
    changers_ = node.GetComponent<ContainerChangerStateLevel>();
    if (!listeners_)
      Error(PathOf(*controller_),
            "the level controller's node needs a ContainerChangeStateLevelListener: without it no stage is broadcast "
            "and nothing in the level hears that a stage began");
    if (!changers_)
      Error(PathOf(*controller_),
            "the level controller's node needs a ContainerChangerStateLevel: without it no report of a stage done "
            "reaches the controller and the level never leaves its first stage");
    // Listeners already reported: several components on one node share a listener, and it is told
    // once, with the name of the first.
    std::vector<const ChangeStateLevelListener*> judged;
    for (const auto& root : scene_.loaded.roots)
      for (Component* c : root->GetComponentsInChildren<Component>(true)) {
        if (!RegistersAsListener(*c)) continue;
        const ChangeStateLevelListener* listener = c->Node().GetComponent<ChangeStateLevelListener>();
        if (!listener) {
          Error(PathOf(*c), TypeNameOf(*c) +
                                " hears of stages through a ChangeStateLevelListener on its own node: add one there "
                                "and list it in the level controller's stateLevelListeners");
          continue;
        }
        // Without the container, already reported above, there is no list to look in, so only the
        // listener's presence on the node is judged.
        if (!listeners_ || Lists(listeners_->stateLevelListeners, listener) ||
            std::find(judged.begin(), judged.end(), listener) != judged.end())
          continue;
        judged.push_back(listener);
        Error(PathOf(*listener), "this ChangeStateLevelListener (for the " + TypeNameOf(*c) +
                                     " beside it) is not in the level controller's stateLevelListeners, so it never "
                                     "hears of a stage: add it there");
      }
  }

  // Every listener registers itself on its own node, except the three that hear of stages
  // from another component.
  static bool RegistersAsListener(const Component& c) {
    // A component with the interface is held to need a listener beside it; a new one that hears of
    // stages some other way has to be excepted here.
    return dynamic_cast<const IChangeStateLevelListener*>(&c) && !dynamic_cast<const ScotchObject*>(&c) &&
           !dynamic_cast<const SprayObject*>(&c) && !dynamic_cast<const ControllerSwipe*>(&c);
  }

  // `reporter` reports its stage done through the ChangerStateLevel on `node`.
  void RequireChanger(const Component& reporter, const SceneNode& node) {
    // The node is where the report arrives, which need not be the reporter's own: CheckPainting
    // passes the node of the call's target. An absent changers_ was reported by CheckChannel and
    // is not repeated for each reporter.
    const ChangerStateLevel* changer = node.GetComponent<ChangerStateLevel>();
    if (!changer) {
      Error(PathOf(reporter), TypeNameOf(reporter) + " reports its stage done through a ChangerStateLevel on '" +
                                  node.Name() +
                                  "': add one there and list it in the level controller's changerStateLevels");
      return;
    }
    if (changers_ && !Lists(changers_->changerStateLevels, changer))
      Error(PathOf(*changer), "this ChangerStateLevel (for the " + TypeNameOf(reporter) +
                                  " beside it) is not in the level controller's changerStateLevels, so its reports "
                                  "are lost: add it there");
  }

  void CheckStart() {
    const auto& stages = controller_->recipeOfDish->Stages();
    const int index = controller_->currentIndexStage;
    // The size is cast before 1 is taken off, so an empty recipe gives -1 and not a huge unsigned
    // number. In a recipe of 5 stages, index 4 leaves nothing to play and is refused, while 3
    // still plays entry 4.
    if (index >= static_cast<int>(stages.size()) - 1) {
      Error(JsonPointer(PathOf(*controller_), "currentIndexStage"),
            "the level would start at entry " + std::to_string(index) + " of a recipe of " +
                std::to_string(stages.size()) + " stages, with nothing left to play: set it to 0");
      return;
    }
    if (index == 0 && !stages.empty() && stages[0] != Stage::None)
      Warning(recipePath_, "the first entry of " + controller_->recipeOfDish->AssetPath() + ", " + NameOf(stages[0]) +
                               ", stands for the stage before the level begins and is never played: put \"None\" "
                               "first, or set currentIndexStage to -1 to play it");
  }

  // The first entry that advancing enters: entry 0 stands for the stage before the first advance.
  std::size_t FirstPlayed() const { return static_cast<std::size_t>(std::max(controller_->currentIndexStage + 1, 0)); }

  // How often `stage` comes in the part of the recipe played up to the entry being judged.
  std::size_t TimesSoFar(Stage stage) const {
    // operator[] would insert an entry and cannot be used in a const method, hence find; a stage
    // not yet played gives 0, which CheckSlicing relies on.
    auto it = timesSoFar_.find(stage);
    return it == timesSoFar_.end() ? 0 : it->second;
  }

  // A stage's needs are judged where it first comes; where it comes again only its count is,
  // and a stage found wanting is reported once, however long the recipe.
  void CheckStage(std::size_t i) {
    const Stage stage = controller_->recipeOfDish->Stages()[i];
    // None and Finish ask nothing of the level. A stage in wanting_ is passed over on its later
    // entries, so a missing registry is told once per kind of stage and not once per entry.
    if (stage == Stage::None || stage == Stage::Finish || wanting_.count(stage)) return;
    // JudgeStage returns nothing; a grown error count is the sign that the stage failed. Warnings
    // do not count.
    const std::size_t before = report_.errors.Count();
    if (TimesSoFar(stage) == 1 || !IsPackingStage(stage)) JudgeStage(stage, i);
    if (report_.errors.Count() != before) wanting_.insert(stage);
  }

  void JudgeStage(Stage stage, std::size_t i) {
    if (IsPackingStage(stage)) {
      CheckPackingStage(stage, i);
      return;
    }
    CheckFoodStage(stage, i);
  }

  void CheckPackingStage(Stage stage, std::size_t i) {
    const LoadedScene& scene = scene_.loaded;
    if (stage == Stage::FillingBox) {
      const std::vector<BoxContainer*> containers = AllOf<BoxContainer>(scene);
      if (containers.empty()) {
        Error(recipePath_, Entry(i) +
                               " is completed by a box container and the level has none: add a BoxContainer "
                               "(the trigger inside the box that counts what lands in it)");
        return;
      }
      RequireChanger(*containers[0], containers[0]->Node());
      CheckItemsToPack(i);
    } else if (stage == Stage::ClosingBox) {
      const std::vector<Box*> boxes = AllOf<Box>(scene);
      if (boxes.empty()) {
        Error(recipePath_, Entry(i) + " is completed by the wings of a box and the level has no Box: add one");
        return;
      }
      RequireChanger(*boxes[0], boxes[0]->Node());
    } else {
      CheckPainting(i);
    }
  }

  // The box counts as full when every item lies in it with at least half as many soft balls.
  void CheckItemsToPack(std::size_t i) {
    const std::vector<ControllerPackObjects*> registries = AllOf<ControllerPackObjects>(scene_.loaded);
    if (registries.empty()) {
      Error(recipePath_, Entry(i) +
                             " fills the box with the items below a ControllerPackObjects, and the level has "
                             "none: add one above the items");
      return;
    }
    int items = 0;
    ContainerSoftBalls* bag = nullptr;
    for (MovedObject* object : registries[0]->Node().GetComponentsInChildren<MovedObject>(true)) {
      if (ControllerPackObjects::IsPackObject(*object)) ++items;
      if (!bag) bag = dynamic_cast<ContainerSoftBalls*>(object);
    }
    if (items == 0) {
      Error(PathOf(*registries[0]), Entry(i) +
                                        " has no item to put in the box: add the items (MovedObject) below "
                                        "the ControllerPackObjects");
      return;
    }
    // Half the items, rounded up: 4 items need 2 balls, 5 need 3, and a single item needs 1.
    const int needed = (items + 1) / 2;
    const int loose = static_cast<int>(AllOf<SoftBall>(scene_.loaded).size());
    const int balls = (bag ? bag->GetNumberSoftBall() : 0) + loose;
    if (balls >= needed) return;
    const std::string why = "the box is full when its " + std::to_string(items) + " item(s) lie in it with at least " +
                            std::to_string(needed) + " soft ball(s), and the level has " + std::to_string(balls);
    // With 5 items, a bag of 1 and 1 loose ball, 3 are needed and 2 are there; the message then
    // asks for a countPull of 2, the loose ball being taken off.
    if (bag)
      Error(JsonPointer(PathOf(*bag), "countPull"),
            why + ": set countPull to at least " + std::to_string(needed - loose));
    else
      Error(PathOf(*registries[0]), why + ": add a soft-ball bag (ContainerSoftBalls) below the ControllerPackObjects");
  }

  // Painting ends when the tape roll's end calls report the stage; the tape needs the paint.
  void CheckPainting(std::size_t i) {
    const LoadedScene& scene = scene_.loaded;
    bool reported = false;
    for (ScotchObject* roll : AllOf<ScotchObject>(scene))
      for (const UiCall& call : roll->onScotchingEnd) {
        const auto* changer = dynamic_cast<const ChangerStateLevel*>(call.target.get());
        if (!changer || call.method != "StageComplete") continue;
        // Set before the changer is checked: a roll whose call goes to an unlisted changer gets
        // that error, not the one that no roll makes the call.
        reported = true;
        RequireChanger(*roll, changer->Node());
      }
    // The checks from here on are independent and none returns early, so one run lists all that
    // they find lacking for painting.
    if (!reported)
      Error(recipePath_, Entry(i) +
                             " ends when a tape roll's \"onScotchingEnd\" calls StageComplete of a "
                             "ChangerStateLevel, and no ScotchObject of the level does: add that call");
    if (AllOf<PointStartScotch>(scene).empty())
      Error(recipePath_, Entry(i) + " starts the tape where a PointStartScotch is: add one with a trigger collider");
    if (AllOf<TapeStrip>(scene).empty())
      Error(recipePath_, Entry(i) + " lays the tape along the box's seam: add a TapeStrip below the box");
    if (AllOf<ControllerPaint>(scene).empty() || AllOf<SprayObject>(scene).empty())
      Error(recipePath_, Entry(i) +
                             " needs the box painted before it is taped: add a ControllerPaint and at least one "
                             "spray can (SprayObject)");
  }

  void CheckFoodStage(Stage stage, std::size_t i) {
    const std::vector<ControllerFoodObjects*> registries = AllOf<ControllerFoodObjects>(scene_.loaded);
    if (registries.empty()) {
      Error(recipePath_, Entry(i) +
                             " is completed by the food registry and the level has none: add a "
                             "ControllerFoodObjects that lists the foods of each stage");
      return;
    }
    const ControllerFoodObjects& registry = *registries[0];
    // One registry serves the food stages together, so its changer is judged with the first of
    // them and not again.
    if (!registryJudged_) RequireChanger(registry, registry.Node());
    registryJudged_ = true;
    const bool again = TimesSoFar(stage) > 1;
    // Slicing works on food already placed, so it is judged by the order of stages in CheckSlicing
    // and never reaches the count of listed foods below.
    for (const SlicedFood& food : kSlicedFoods)
      if (stage == food.slice) {
        CheckSlicing(registry, food, i);
        return;
      }
    const ControllerFoodObjects::EditorList list = registry.EditorListOf(stage);
    const std::size_t have = CountLive(list.foods);
    const std::size_t times = TimesSoFar(stage);
    const std::string listPath = JsonPointer(PathOf(registry), list.field);
    // Slices made earlier stand in for listed foods: after SliceTomato, PutSliceTomatoOnPlate
    // passes with an empty list. With no slicing before it and nothing listed, it falls through to
    // the count below and fails with 0 foods for 1 time.
    for (const SlicedFood& food : kSlicedFoods)
      if (stage == food.plate && (have > 0 || TimesSoFar(food.slice) > 0)) {
        if (!again) CheckPartners(stage, i);
        return;
      }
    // Each entry of a stage needs a food of its own: the second FryCutlet has times 2, so two live
    // entries must be listed.
    if (have < times) {
      Error(listPath, Entry(i) + (times > 1 ? " is played " + std::to_string(times) + " times up to there" : "") +
                          " and the food registry's \"" + list.field + "\" lists " + std::to_string(have) +
                          " food(s) for it: add one for each time, or take the stage out of the recipe");
      return;
    }
    if (again) return;
    if (stage == Stage::GrateCheese && !AnyIs<GratedFoodObject>(list.foods))
      Error(listPath, Entry(i) + " grates a block of cheese: list a GratedFoodObject in \"cheeseBig\"");
    if (stage == Stage::PourSeeds && !AnyIs<JarSeasonings>(list.foods))
      Error(listPath, Entry(i) + " pours seeds from a jar: list a JarSeasonings in \"seeds\"");
    CheckPartners(stage, i);
  }

  void CheckSlicing(const ControllerFoodObjects& registry, const SlicedFood& food, std::size_t i) {
    // Both counts run up to this entry, so order matters: place, slice, slice fails at the second
    // slice with 1 placing against 2 slicings, and a placing that comes later does not help.
    if (TimesSoFar(food.place) < TimesSoFar(food.slice)) {
      Error(recipePath_, Entry(i) + " slices the food put on the board in " + NameOf(food.place) +
                             ", which the recipe does not play before it: put " + NameOf(food.place) + " first");
      return;
    }
    // Later rounds need no more here: CheckFoodStage asks for one listed food for each placing.
    if (TimesSoFar(food.slice) > 1) return;
    const ControllerFoodObjects::EditorList placed = registry.EditorListOf(food.place);
    if (!AnyIs<SliceableFoodObject>(placed.foods))
      Error(JsonPointer(PathOf(registry), placed.field),
            Entry(i) + " needs a food that can be sliced: list a SliceableFoodObject in \"" + placed.field + "\"");
    if (!AnyGripPoint([](const GripPoint& g) { return bool(g.knife); }))
      Error(recipePath_, Entry(i) + " is played with the gripper's knife: set \"knife\" of the GripPoint");
  }

  template <class Pred>
  bool AnyGripPoint(Pred pred) const {
    const std::vector<GripPoint*> grips = AllOf<GripPoint>(scene_.loaded);
    return std::any_of(grips.begin(), grips.end(), [&](const GripPoint* g) { return pred(*g); });
  }

  // What the stage's food needs around it: the board, the dish and its markers, the burner.
  void CheckPartners(Stage stage, std::size_t i) {
    const LoadedScene& scene = scene_.loaded;
    const bool onBoard =
        stage == Stage::PlaceTomatoOnBoard || stage == Stage::PlaceOnionOnBoard || stage == Stage::PlaceSalamiOnBoard;
    const bool fried = stage == Stage::FryCutlet || stage == Stage::FryPizza;
    // The board stages end here; the food goes to the board, so no dish is asked for.
    if (onBoard) {
      if (AllOf<CuttingBoardRelease>(scene).empty())
        Error(recipePath_, Entry(i) + " puts a food on the cutting board: add a board with a CuttingBoardRelease");
      return;
    }
    if (fried) {
      if (!AnyGripPoint([](const GripPoint& g) { return bool(g.fire); }))
        Error(recipePath_, Entry(i) + " is played with the gripper's burner: set \"fire\" of the GripPoint");
      // FryCutlet needs the burner alone; FryPizza goes on and needs the dish as well.
      if (stage == Stage::FryCutlet) return;
    }
    const std::vector<Dish*> dishes = AllOf<Dish>(scene);
    if (dishes.empty()) {
      Error(recipePath_, Entry(i) + " is played over the plate: add a Dish");
      return;
    }
    // The markers must lie below the first dish; one elsewhere in the level does not satisfy the
    // check. Stages other than these two need just the dish.
    const SceneNode& dish = dishes[0]->Node();
    if (stage == Stage::GrateCheese && !dish.GetComponentInChildren<PointReleaseCheese>(true))
      Error(PathOf(*dishes[0]), Entry(i) + " lets the shreds fall along a PointReleaseCheese below the dish: add one");
    if (stage == Stage::PourSeeds && !dish.GetComponentInChildren<PointReleaseJarSeasonings>(true))
      Error(PathOf(*dishes[0]), Entry(i) + " holds the jar over a PointReleaseJarSeasonings below the dish: add one");
  }

  const CheckedScene& scene_;
  ContentCheckReport& report_;
  const ControllerScene* controller_ = nullptr;
  const ContainerChangeStateLevelListener* listeners_ = nullptr;
  const ContainerChangerStateLevel* changers_ = nullptr;
  std::string recipePath_;
  // Holds the entries up to the one being judged, not the whole recipe; the order test in
  // CheckSlicing rests on that.
  std::map<Stage, std::size_t> timesSoFar_;
  std::set<Stage> wanting_;
  bool registryJudged_ = false;
};

}  // namespace

// A fresh judge for each call, so counts and stages found wanting do not carry over from one level
// to the next.
void JudgeLevelPlayability(const CheckedScene& scene, ContentCheckReport& report) { LevelJudge(scene, report).Run(); }

}  // namespace rg::app
