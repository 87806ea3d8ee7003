#pragma once
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace rg {

/// Marks one joint of the arm. Its limits are level data kept for the editor; the arm's
/// kinematics does not read them.
class Joint : public Component {
 public:
  Vec2 clampAngle;
};

}  // namespace rg
