#pragma once
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "food/FoodObject.h"
#include "level_flow/ControllerScene.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace rg {

class Dish;
class FoodObject;
class SceneNode;
class SliceableFoodObject;

/// Cuts a food let go on the board: waits until it has taken the knife, then touches the
/// swipe area once per stroke, each time the knife is back up; done once the cutting is over.
class CutEveryStroke : public Goal {
 public:
  explicit CutEveryStroke(Ref<SliceableFoodObject> food);
  std::string Name() const override;
  float TimeLimit() const override { return 60.0f; }
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<SliceableFoodObject> food_;
  Reaction touch_;
  double lastTouch_ = -1;
  bool cutting_ = false;
};

/// Takes a food of `stage` still in play: steers over the nearest one the arm can reach,
/// taps once the gripper faces whichever food of the stage it offers, and is done once it
/// holds one (slices lie scattered, and the gripper may offer a neighbour first).
class GrabFoodOfStage : public Goal {
 public:
  explicit GrabFoodOfStage(ControllerScene::Stage stage);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  /// The food to steer to: in play, of the stage, within the arm's reach, nearest the target.
  FoodObject* Choose(Bot& bot) const;

  ControllerScene::Stage stage_;
  Ref<FoodObject> chosen_;
  Reaction tap_;
  double lastTap_ = -1;
};

/// Carries the held prepared food over the dish's release area, taps to let go once the
/// target stands inside it, and holds still there until the food has been let go.
class CarryToDish : public Goal {
 public:
  /// Carries `food`, or without one whatever food the gripper holds when the goal starts.
  CarryToDish(Ref<SceneNode> food, Ref<Dish> dish);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  /// Where the target has to stand: the release area's centre, else the dish.
  Vec3 Centre() const;
  /// Close enough to the centre for the area to show when the stick is let go.
  bool Inside(Bot& bot) const;

  Ref<SceneNode> food_;
  Ref<Dish> dish_;
  Reaction tap_;
  double lastTap_ = -1;
  Vec3 aim_;  // beside the centre, near the rim for a careless player
  bool aimed_ = false;
};

}  // namespace rg
