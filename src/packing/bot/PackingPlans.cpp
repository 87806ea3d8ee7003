#include "packing/bot/PackingPlans.h"

#include "autoplay/Bot.h"
#include "autoplay/Goals.h"
#include "autoplay/StagePlans.h"
#include "movable/ContainerSoftBalls.h"
#include "packing/BoxContainer.h"
#include "packing/Box.h"
#include "packing/BoxWing.h"
#include "packing/ControllerPackObjects.h"
#include "packing/bot/FoldWing.h"
#include "packing/PointRelease.h"
#include "packing/bot/PutCanBack.h"
#include "packing/ScotchObject.h"
#include "packing/bot/SprayBox.h"
#include "packing/SprayObject.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {
// Where items are let go: the release point in the box, else the box container itself.
Ref<SceneNode> BoxOpening(Scene& scene) {
  if (BoxContainer* container = BoxContainer::Instance())
    if (SceneNode* box = container->Node().Parent())
      if (PointRelease* release = box->GetComponentInChildren<PointRelease>()) return &release->Node();
  if (PointRelease* release = scene.FindFirstObjectOfType<PointRelease>()) return &release->Node();
  return {};
}

// Seconds for the wings to fold shut and the cans to reach the rack.
constexpr float kPaintingSettle = 1.6f;
// The share of the box's visible faces the bot paints before it tapes.
constexpr float kPaintedShare = 0.5f;

void AddCarry(GoalList& goals, SceneNode& object, const Ref<SceneNode>& place) {
  goals.push_back(std::make_unique<GrabObject>(Ref<SceneNode>(&object)));
  goals.push_back(std::make_unique<CarryTo>(Ref<SceneNode>(&object), place));
}
}  // namespace

GoalList PlanFillingBox(Bot& bot) {
  GoalList goals;
  ControllerPackObjects* registry = ControllerPackObjects::Instance();
  const Ref<SceneNode> opening = BoxOpening(bot.GetScene());
  if (!registry || !opening) return goals;
  // The items show up growing from nothing; let them settle first.
  goals.push_back(std::make_unique<HoldStill>(0.6f));
  ContainerSoftBalls* bag = registry->GetContainerSoftBalls();
  for (const auto& object : registry->PackObjects())
    if (object && ControllerPackObjects::IsPackObject(*object)) AddCarry(goals, object->Node(), opening);
  if (bag) AddCarry(goals, bag->Node(), opening);
  return goals;
}

GoalList PlanClosingBox(Bot& bot) {
  GoalList goals;
  std::vector<BoxWing*> wings = bot.GetScene().FindObjectsOfType<BoxWing>();
  // The gripper takes the odd-numbered wings first, then the even-numbered ones.
  for (int parity : {1, 0})
    for (std::size_t i = 0; i < wings.size(); ++i)
      if (static_cast<int>(i % 2) == parity) goals.push_back(std::make_unique<FoldWing>(Ref<BoxWing>(wings[i])));
  return goals;
}

GoalList PlanPaintingBox(Bot& bot) {
  GoalList goals;
  ControllerPackObjects* registry = ControllerPackObjects::Instance();
  Box* box = bot.GetScene().FindFirstObjectOfType<Box>();
  PointStartScotch* start = bot.GetScene().FindFirstObjectOfType<PointStartScotch>();
  if (!registry || !box) return goals;
  // The wings fold shut and the cans glide down into the rack first.
  goals.push_back(std::make_unique<HoldStill>(kPaintingSettle));
  if (!registry->GetSprayObjects().empty() && registry->GetSprayObjects().front()) {
    const Ref<SprayObject> can = registry->GetSprayObjects().front();
    goals.push_back(std::make_unique<GrabObject>(Ref<SceneNode>(&can->Node())));
    goals.push_back(std::make_unique<SprayBox>(can, Ref<Box>(box), kPaintedShare));
    goals.push_back(std::make_unique<PutCanBack>(can));
  }
  if (!registry->GetScotchObjects().empty() && registry->GetScotchObjects().front() && start)
    AddCarry(goals, registry->GetScotchObjects().front()->Node(), Ref<SceneNode>(&start->Node()));
  return goals;
}

void RegisterPackingPlans() {
  StagePlans::Register(ControllerScene::Stage::FillingBox, &PlanFillingBox);
  StagePlans::Register(ControllerScene::Stage::ClosingBox, &PlanClosingBox);
  StagePlans::Register(ControllerScene::Stage::PaintingBox, &PlanPaintingBox);
}

}  // namespace rg
