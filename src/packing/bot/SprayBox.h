#pragma once
#include <cstddef>

#include "autoplay/Goal.h"
#include "packing/BoxPaintCoverage.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace rg {

class Box;
class SprayObject;

/// Paints the closed box with the held `can`: steers the target round the box at a short
/// distance from its walls (the gripper keeps the can aimed at the paint controller's aim
/// point) until the can's colour covers `share` of the box's visible faces.
class SprayBox : public Goal {
 public:
  SprayBox(Ref<SprayObject> can, Ref<Box> box, float share);
  std::string Name() const override;
  float TimeLimit() const override { return 90.0f; }
  GoalStatus Step(Bot& bot) override;
  std::string Waiting(Bot& bot) const override;

  /// How far outside a wall's middle the target goes round the box.
  static constexpr float kStandOff = 0.075f;

 private:
  /// The corner `i` of the way round (front left, front right, back right, back left), in the world.
  Vec3 Corner(std::size_t i) const;
  /// The painted share, measured again at most every quarter second.
  float Coverage(Bot& bot);

  Ref<SprayObject> can_;
  Ref<Box> box_;
  float share_;
  Vec3 halfSize_;  // of the box's footprint, in its own axes
  bool measured_ = false;
  std::size_t corner_ = 0;
  BoxPaintCoverage measure_;
  float coverage_ = 0;
  double coverageAt_ = -1;
};

}  // namespace rg
