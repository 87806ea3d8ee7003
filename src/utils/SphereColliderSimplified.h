#pragma once
#include "platform/math/Vec3.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"

namespace rg {

/// A sphere described in level data for level building; nothing reads it at run time.
class SphereColliderSimplified : public Component {
 public:
  bool isTrigger = false;
  PhysicMaterial material;
  Vec3 center;
  float radius = 0.5f;
};

}  // namespace rg
