#pragma once
#include "platform/scene/Component.h"

namespace rg {

/// Marks the centre of the dish's release area.
class BasisOfDish : public Component {};

/// Marks the trigger volume over the dish in which a carried prepared food slows the arm
/// and turns the camera to the dish.
class DishAreaForCamera : public Component {};

/// Marks where the seasoning jar lets its seeds go; the dish keeps it over the top of its pile.
class PointReleaseJarSeasonings : public Component {};

}  // namespace rg
