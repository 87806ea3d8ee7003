#pragma once
#include <functional>

#include "platform/math/Vec3.h"

namespace rg {

/// What the hand controller needs of a box wing's bone while the wing is being folded: the
/// stick direction, each frame. The box's bone implements it.
class IWingBone {
 public:
  virtual ~IWingBone() = default;
  /// Moves the wing along its path by the stick `direction`; `endMove` is told when the
  /// wing reaches its end.
  virtual void Move(Vec3 direction, std::function<void(Vec3)> endMove) = 0;
};

}  // namespace rg
