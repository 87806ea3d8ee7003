#pragma once
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/Goal.h"
#include "platform/core/Ref.h"

namespace rg {

class Dish;
class JarSeasonings;

/// Carries the held seasoning jar into the dish's volume until it starts pouring, then lets
/// go of the stick and waits for the target to settle at the pour point.
class PourOverDish : public Goal {
 public:
  PourOverDish(Ref<JarSeasonings> jar, Ref<Dish> dish);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;
  bool MayPauseAfter() const override { return false; }

 private:
  Ref<JarSeasonings> jar_;
  Ref<Dish> dish_;
  double pouringSince_ = -1;
};

}  // namespace rg
