#pragma once
#include "platform/scene/Component.h"

namespace rg {

/// Marks the child node of a movable object at which the arm's target stands to grab it.
class PointGrab : public Component {};

/// Marks the child node of a movable object that the gripper aims at while approaching.
class PointRotation : public Component {};

/// Marks the child node that carries the visible whole mesh of a sliceable food.
class PointMesh : public Component {};

}  // namespace rg
