#pragma once
#include "food/PathList.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

/// The place over the dish where the arm grates cheese. It carries the grater (its first
/// mesh below) and walks along its path, one point per stroke, so the shreds spread.
class PointReleaseCheese : public Component {
 public:
  /// The world position of the path's next point; its own position without a path or points.
  Vec3 GetNextPosition();

  Ref<PathList> pathList;
};

}  // namespace rg
