#include "food/bot/FoodGoals.h"

#include <cmath>

#include "food/ControllerCutting.h"
#include "food/ControllerFoodObjects.h"
#include "food/Dish.h"
#include "food/SliceableFoodObject.h"
#include "hand/GripPoint.h"
#include "hand/Joint.h"
#include "hand/Target.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {

using State = GripPointState;

// Seconds between two touches or taps at least: a knife stroke takes 0.3 s.
constexpr double kStrokeGap = 0.32;
// How far inside the release area the bot lets go of the stick, as a share of its radius.
constexpr float kInsideShare = 0.5f;

bool Holds(const GripPoint& grip, const SceneNode& node) {
  const IMovedObject* current = grip.CurrentObject();
  return current && &current->Transform() == &node;
}

// How far from the first joint the gripper can get: the chain's segments out to the gripper.
float Reach(const Scene& scene, const GripPoint& grip, Vec3& root) {
  std::vector<Joint*> joints = scene.FindObjectsOfType<Joint>();
  if (joints.empty()) return 0;
  root = joints.front()->Node().Position();
  float reach = 0;
  Vec3 at = root;
  for (std::size_t i = 1; i < joints.size(); ++i) {
    reach += Vec3::Distance(at, joints[i]->Node().Position());
    at = joints[i]->Node().Position();
  }
  return reach + Vec3::Distance(at, grip.Node().Position());
}

}  // namespace

GrabFoodOfStage::GrabFoodOfStage(ControllerScene::Stage stage) : stage_(stage) {}

std::string GrabFoodOfStage::Name() const { return "grab a food for " + ControllerScene::StageName(stage_); }

FoodObject* GrabFoodOfStage::Choose(Bot& bot) const {
  auto* registry = bot.GetScene().FindFirstObjectOfType<ControllerFoodObjects>();
  const auto* foods = registry ? registry->FoodsOf(stage_) : nullptr;
  Target* target = bot.TargetPoint();
  GripPoint* grip = bot.Gripper();
  if (!foods || !target || !grip) return nullptr;
  Vec3 root;
  const float reach = Reach(bot.GetScene(), *grip, root);
  // The gripper's trigger volume takes a food a little beyond the reach of its centre.
  const float limit = reach + 0.1f;
  FoodObject* best = nullptr;
  float bestDistance = 0;
  for (const Ref<FoodObject>& food : *foods) {
    if (!food || food->movedState() != MovedState::Active) continue;
    if (reach > 0 && Vec3::Distance(food->Node().Position(), root) > limit) continue;
    // A careless player takes any of them, not the nearest.
    const float d = bot.Careless() ? bot.CarelessUniform(0.0f, 1.0f) : bot.PlanarDistance(food->Node().Position());
    if (!best || d < bestDistance) {
      best = food.get();
      bestDistance = d;
    }
  }
  return best;
}

GoalStatus GrabFoodOfStage::Step(Bot& bot) {
  GripPoint* grip = bot.Gripper();
  if (!grip) return GoalStatus::Stuck("the level has no gripper");
  auto* current = dynamic_cast<FoodObject*>(grip->CurrentObject());
  const bool ours = current && current->TaskForThisObject() == stage_;
  const State state = grip->state();
  // Taken, or being let go: a food tapped loose outside the dish's area waits in the gripper
  // until the target comes into the area, which the carry to the dish does.
  if (ours && (state == State::Raise || state == State::ReadyToRelease || state == State::Release))
    return GoalStatus::Done();
  if (ours) {
    bot.Input().ReleaseStick();
    const bool armed = state == State::ReadyToGrab && grip->HasActionInteract() &&
                       (lastTap_ < 0 || bot.Time() - lastTap_ >= kStrokeGap);
    if (tap_.Due(bot, armed)) {
      bot.Input().TapInteract();
      lastTap_ = bot.Time();
      tap_.Reset();
    }
    return GoalStatus::Running();
  }
  tap_.Reset();
  // The careful player heads for the nearest food every frame; a careless one keeps to its pick.
  if (!bot.Careless() || !chosen_ || chosen_->movedState() != MovedState::Active) chosen_ = Choose(bot);
  FoodObject* food = chosen_.get();
  // None may be in play for a moment: one let go is placed or sent back to its start.
  if (!food) {
    bot.Input().ReleaseStick();
    return GoalStatus::Running();
  }
  const Vec3 aim = food->pointGrab ? food->pointGrab->Node().Position() : food->Node().Position();
  bot.SteerToward(aim, 0.004f);
  return GoalStatus::Running();
}

std::string GrabFoodOfStage::Waiting(Bot& bot) const {
  GripPoint* grip = bot.Gripper();
  if (grip && grip->CurrentObject()) return "the gripper to take " + grip->CurrentObject()->Transform().Name();
  if (!Choose(bot)) return "a food of " + ControllerScene::StageName(stage_) + " in play within reach";
  return "the gripper to touch a food of " + ControllerScene::StageName(stage_);
}

CutEveryStroke::CutEveryStroke(Ref<SliceableFoodObject> food) : food_(std::move(food)) {}

std::string CutEveryStroke::Name() const {
  return "cut " + (food_ ? food_->Node().Name() : std::string("a gone food"));
}

GoalStatus CutEveryStroke::Step(Bot& bot) {
  if (!food_) return GoalStatus::Stuck("the food is gone");
  bot.Input().ReleaseStick();
  const auto state = food_->GetState();
  if (state == SliceableFoodObject::State::WaitSlicingFinish) cutting_ = true;
  if (cutting_ && state == SliceableFoodObject::State::Raise) return GoalStatus::Done();
  const ControllerCutting* cutting = food_->Cutting();
  const bool ready = cutting_ && cutting && cutting->GetState() == ControllerCutting::State::Up &&
                     (lastTouch_ < 0 || bot.Time() - lastTouch_ >= kStrokeGap);
  if (touch_.Due(bot, ready)) {
    bot.Input().TouchSwipe();
    lastTouch_ = bot.Time();
    touch_.Reset();
  }
  return GoalStatus::Running();
}

std::string CutEveryStroke::Waiting(Bot&) const {
  return cutting_ ? "the last knife stroke" : "the arm to take the knife over the food";
}

CarryToDish::CarryToDish(Ref<SceneNode> food, Ref<Dish> dish) : food_(std::move(food)), dish_(std::move(dish)) {}

std::string CarryToDish::Name() const {
  return "carry " + (food_ ? food_->Name() : std::string("a gone food")) + " to the dish";
}

Vec3 CarryToDish::Centre() const {
  if (BasisOfDish* basis = dish_->BasisOfDish()) return basis->Node().Position();
  return dish_->Node().Position();
}

bool CarryToDish::Inside(Bot& bot) const {
  if (bot.Careless()) return bot.PlanarDistance(Centre() + aim_) < 0.01f;
  return !dish_->IsAreaHas() || bot.PlanarDistance(Centre()) < dish_->Radius() * kInsideShare;
}

GoalStatus CarryToDish::Step(Bot& bot) {
  GripPoint* grip = bot.Gripper();
  if (!grip) return GoalStatus::Stuck("the level has no gripper");
  if (!food_ && lastTap_ < 0 && grip->CurrentObject()) food_ = &grip->CurrentObject()->Transform();
  // A stack removes itself once its last slice is down: gone after a tap is let go.
  if (!food_) return lastTap_ >= 0 ? GoalStatus::Done() : GoalStatus::Stuck("the food is gone");
  if (!dish_) return GoalStatus::Stuck("the dish is gone");
  if (!Holds(*grip, *food_)) {
    if (lastTap_ >= 0) return GoalStatus::Done();
    return GoalStatus::Stuck("the gripper does not hold " + food_->Name());
  }
  if (!aimed_) {
    aimed_ = true;
    // Near the rim of the release area: still inside it, where a careless finger lets go.
    const float angle = bot.CarelessUniform(0.0f, 6.2831853f);
    const float r = dish_->Radius() * bot.CarelessUniform(0.5f, 0.85f);
    if (bot.Careless()) aim_ = Vec3{r * std::cos(angle), 0.0f, r * std::sin(angle)};
  }
  const bool inside = Inside(bot);
  if (!inside) {
    tap_.Reset();
    bot.SteerToward(Centre() + aim_, 0.004f);
    return GoalStatus::Running();
  }
  bot.Input().ReleaseStick();
  const bool tapNeeded =
      grip->state() == State::ReadyToRelease && (lastTap_ < 0 || bot.Time() - lastTap_ >= kStrokeGap);
  if (tap_.Due(bot, tapNeeded)) {
    bot.Input().TapInteract();
    lastTap_ = bot.Time();
    tap_.Reset();
  }
  return GoalStatus::Running();
}

std::string CarryToDish::Waiting(Bot& bot) const {
  GripPoint* grip = bot.Gripper();
  const std::string where =
      dish_ ? " (the target is " + std::to_string(bot.PlanarDistance(Centre())) + " from the area's centre)"
            : std::string();
  if (!grip || grip->state() == State::Raise) return "the gripper to come over the dish" + where;
  return "the target to stand in the dish's release area" + where;
}

}  // namespace rg
