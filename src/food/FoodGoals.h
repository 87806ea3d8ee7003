#pragma once
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace rg {

class Dish;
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

/// Carries the held prepared food over the dish's release area, taps to let go once the
/// target stands inside it, and holds still there until the food has been let go.
class CarryToDish : public Goal {
 public:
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
};

}  // namespace rg
