#pragma once
#include "autoplay/Goal.h"
#include "platform/core/Ref.h"

namespace rg {

class BoxWing;

/// Waits until `wing` is open and handed to the player, grabs it, pushes the stick along the
/// wing's forward until it lets itself go, and is done once the gripper has let go of it.
class FoldWing : public Goal {
 public:
  explicit FoldWing(Ref<BoxWing> wing);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  GoalStatus Push(Bot& bot);

  Ref<BoxWing> wing_;
  GoalList grab_;
  bool grabbed_ = false;
};

}  // namespace rg
