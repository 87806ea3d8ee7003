#pragma once
#include "autoplay/Goal.h"
#include "platform/core/Ref.h"

namespace rg {

class SprayObject;

/// Carries the held `can` back to its place in the rack: the gripper lets go of a can by
/// itself when it enters the rack, so this goal steers there and is done once it has. A can
/// taken inside the rack never enters it again: there a tap sends it back.
class PutCanBack : public Goal {
 public:
  explicit PutCanBack(Ref<SprayObject> can);
  std::string Name() const override;
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

 private:
  Ref<SprayObject> can_;
  bool held_ = false;
  double atPlaceSince_ = -1;
  double lastTap_ = -1;
};

}  // namespace rg
