/*
 * Makes the two utility components known to the type registry under the names and fields that
 * level files use.
 */
#include "utils/UtilsTypes.h"

#include "platform/codec/TypeRegistry.h"
#include "utils/PhysicImpulse.h"
#include "utils/SphereColliderSimplified.h"

namespace rg {

void RegisterUtilsTypes() {
  auto& registry = TypeRegistry::Instance();
  registry.Component<PhysicImpulse>("PhysicImpulse").Field("isOne", &PhysicImpulse::isOne);

  // The range comes right after the radius and belongs to it, so keep the two together.
  registry.Component<SphereColliderSimplified>("SphereColliderSimplified")
      .Field("isTrigger", &SphereColliderSimplified::isTrigger)
      .Field("center", &SphereColliderSimplified::center)
      .Field("radius", &SphereColliderSimplified::radius)
      .Range(1e-4, 1000)
      .Field("material", &SphereColliderSimplified::material);
}

}  // namespace rg
