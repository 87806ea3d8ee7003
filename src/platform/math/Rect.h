#pragma once
#include "platform/math/Vec2.h"

namespace rg {

/// An axis-aligned rectangle (origin bottom-left, y up): canvas units for widgets, pixels for
/// the draws of the 2D pass.
struct Rect {
  Vec2 min;
  Vec2 max;

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace rg
