/*
 * Lets a shred fall freely for a moment, then turns it into a still object without a collider.
 */
#include "food/GratedObject.h"

#include "common/Wait.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void GratedObject::Start() {
  rigidbody_ = Node().GetComponent<RigidBody>();
  collider_ = Node().GetComponent<Collider>();
  StartRoutine(Wait::ForSeconds(kFreezeDelay, [self = Ref<GratedObject>(this)] {
    if (!self) return;
    // Made kinematic before the collider goes, so the shred cannot fall through the dish.
    if (RigidBody* body = self->rigidbody_.get()) body->SetKinematic(true);
    if (Collider* collider = self->collider_.get()) Destroy(collider);
  }));
}

}  // namespace rg
