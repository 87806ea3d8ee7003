#include "packing/bot/PackingPlans.h"

#include <algorithm>

#include "autoplay/Bot.h"
#include "autoplay/Chaos.h"
#include "autoplay/Goals.h"
#include "autoplay/ResultChecks.h"
#include "autoplay/StagePlans.h"
#include "hand/GripPoint.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/PointRelease.h"
#include "packing/Box.h"
#include "packing/BoxContainer.h"
#include "packing/BoxPaintCoverage.h"
#include "packing/BoxWing.h"
#include "packing/ControllerPackObjects.h"
#include "packing/ControllerPaint.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"
#include "packing/bot/BoxResult.h"
#include "packing/bot/BoxVolume.h"
#include "packing/bot/FoldWing.h"
#include "packing/bot/PutCanBack.h"
#include "packing/bot/SprayBox.h"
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
constexpr float kPaintedMargin = 0.05f;
// How often a careless plan of the painting stage takes the tape roll first.
constexpr float kRollFirstChance = 0.3f;

// The node of what the gripper has taken and not let go of yet; null when none.
SceneNode* HeldNode(Bot& bot) {
  const GripPoint* grip = bot.Gripper();
  if (!grip || !grip->CurrentObject()) return nullptr;
  const GripPointState state = grip->state();
  if (state != GripPointState::Grab && state != GripPointState::Raise && state != GripPointState::ReadyToRelease)
    return nullptr;
  return &grip->CurrentObject()->Transform();
}

// At least one soft ball in the box for every two items.
bool BallsEnough() {
  const BoxContainer* container = BoxContainer::Instance();
  return container && container->NumberSoftBalls() > 0 &&
         2 * container->NumberSoftBalls() >= container->TargetNumPackObjects();
}

// The share the bot paints: its own, or a little over what the level tapes at when more.
float PaintedShare(Bot& bot) {
  const ControllerPaint* paint = bot.GetScene().FindFirstObjectOfType<ControllerPaint>();
  return paint ? std::max(kPaintedShare, paint->coverageToTape + kPaintedMargin) : kPaintedShare;
}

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
  // What the gripper already carries goes in first.
  SceneNode* held = HeldNode(bot);
  if (held) goals.push_back(std::make_unique<CarryTo>(Ref<SceneNode>(held), opening));
  std::vector<SceneNode*> items;
  for (const auto& object : registry->PackObjects())
    if (object && ControllerPackObjects::IsPackObject(*object) && object->movedState() == MovedState::Active &&
        &object->Node() != held && !InsideBox(object->Node()))
      items.push_back(&object->Node());
  // A careless player takes them in any order.
  for (std::size_t i = items.size(); i > 1 && bot.Careless(); --i)
    std::swap(items[i - 1], items[static_cast<std::size_t>(bot.CarelessUniform(0.0f, 0.999f) * static_cast<float>(i))]);
  for (SceneNode* item : items) AddCarry(goals, *item, opening);
  ContainerSoftBalls* bag = registry->GetContainerSoftBalls();
  if (bag && &bag->Node() != held && !BallsEnough()) AddCarry(goals, bag->Node(), opening);
  return goals;
}

GoalList PlanClosingBox(Bot& bot) {
  GoalList goals;
  std::vector<BoxWing*> wings = bot.GetScene().FindObjectsOfType<BoxWing>();
  // A wing already held is pushed shut first.
  SceneNode* held = HeldNode(bot);
  for (BoxWing* wing : wings)
    if (&wing->Node() == held) goals.push_back(std::make_unique<FoldWing>(Ref<BoxWing>(wing)));
  // The gripper takes the odd-numbered wings first, then the even-numbered ones; a wing that
  // no longer takes pushes is shut.
  for (int parity : {1, 0})
    for (std::size_t i = 0; i < wings.size(); ++i)
      if (static_cast<int>(i % 2) == parity && wings[i]->IsRotate() && &wings[i]->Node() != held)
        goals.push_back(std::make_unique<FoldWing>(Ref<BoxWing>(wings[i])));
  return goals;
}

GoalList PlanPaintingBox(Bot& bot) {
  GoalList goals;
  ControllerPackObjects* registry = ControllerPackObjects::Instance();
  Box* box = bot.GetScene().FindFirstObjectOfType<Box>();
  PointStartScotch* start = bot.GetScene().FindFirstObjectOfType<PointStartScotch>();
  if (!registry || !box) return goals;
  ScotchObject* roll = registry->GetScotchObjects().empty() ? nullptr : registry->GetScotchObjects().front().get();
  // Once the roll is at the seam the taping goes on by itself until the stage ends.
  if (roll && roll->scotchingState() != ScotchObject::ScotchingState::None) return goals;
  SceneNode* held = HeldNode(bot);
  const bool holdsRoll = roll && held == &roll->Node();
  SprayObject* heldCan = nullptr;
  for (const Ref<SprayObject>& can : registry->GetSprayObjects())
    if (can && held == &can->Node()) heldCan = can.get();
  // The wings fold shut and the cans glide down into the rack first.
  if (!held) goals.push_back(std::make_unique<HoldStill>(kPaintingSettle));
  // A careless player may take the roll before painting: a tap puts it back.
  if (!held && roll && bot.CarelessChance(kRollFirstChance)) {
    goals.push_back(std::make_unique<GrabObject>(Ref<SceneNode>(&roll->Node())));
    goals.push_back(std::make_unique<TapEvery>(kPaintingSettle, 1));
    return goals;
  }
  if (!holdsRoll && !registry->GetSprayObjects().empty() && registry->GetSprayObjects().front()) {
    // A can in the gripper paints in its own colour and goes back; else the first can paints
    // unless the box is painted enough already.
    const Ref<SprayObject> can = heldCan ? Ref<SprayObject>(heldCan) : registry->GetSprayObjects().front();
    const float share = PaintedShare(bot);
    const bool painted = BoxPaintCoverage().Measure(*box, can->color).Fraction() >= share;
    if (!heldCan && !painted) goals.push_back(std::make_unique<GrabObject>(Ref<SceneNode>(&can->Node())));
    if (!painted) goals.push_back(std::make_unique<SprayBox>(can, Ref<Box>(box), share));
    if (heldCan || !painted) goals.push_back(std::make_unique<PutCanBack>(can));
  }
  if (roll && start) {
    if (holdsRoll)
      goals.push_back(std::make_unique<CarryTo>(Ref<SceneNode>(&roll->Node()), Ref<SceneNode>(&start->Node())));
    else
      AddCarry(goals, roll->Node(), Ref<SceneNode>(&start->Node()));
  }
  return goals;
}

void RegisterPackingPlans() {
  StagePlans::Register(ControllerScene::Stage::FillingBox, &PlanFillingBox);
  StagePlans::Register(ControllerScene::Stage::ClosingBox, &PlanClosingBox);
  StagePlans::Register(ControllerScene::Stage::PaintingBox, &PlanPaintingBox);
  ResultChecks::Register("box", &CheckBoxResult);
  Chaos::RegisterPlaces("box", [](Bot& bot) { return std::vector<Ref<SceneNode>>{BoxOpening(bot.GetScene())}; });
}

}  // namespace rg
