#pragma once
#include "movable/MovedObject.h"
#include "movable/PointRelease.h"

namespace rg {

/// The cutting board: a movable object like any other.
class CuttingBoard : public MovedObject {};

/// The release point on the board: a whole food may be let go here, a prepared food not.
class CuttingBoardRelease : public PointRelease {};

}  // namespace rg
