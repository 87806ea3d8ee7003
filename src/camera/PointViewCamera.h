#pragma once
#include "platform/scene/Component.h"

namespace rg {

/// Marks a node as a viewpoint the level camera can glide to.
class PointViewCamera : public Component {};

/// The viewpoint over the cutting board.
class PointViewCameraCuttingBoard : public PointViewCamera {};

/// The viewpoint over the dish.
class PointViewCameraDish : public PointViewCamera {};

}  // namespace rg
