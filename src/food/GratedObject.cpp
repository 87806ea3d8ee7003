/*
 * Turns a shred moved by physics into a still one with a single delayed callback.
 */
#include "food/GratedObject.h"

#include "common/Wait.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void GratedObject::Start() {
  _rigidbody = Node().GetComponent<RigidBody>();
  _collider = Node().GetComponent<Collider>();
  StartRoutine(Wait::ForSeconds(kFreezeDelay, [self = Ref<GratedObject>(this)] {
    if (!self) return;
    // With the collider gone, a body still under gravity would drop through the dish.
    if (RigidBody* body = self->_rigidbody.get()) body->SetKinematic(true);
    if (Collider* collider = self->_collider.get()) Destroy(collider);
  }));
}

}  // namespace rg
