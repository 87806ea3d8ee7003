#pragma once

namespace rg {

/// Registers the physics components (RigidBody, BoxCollider, SphereCollider, CapsuleCollider,
/// MeshCollider) and their enumerations for level files, with checks that turn invalid values
/// (a mass not above zero, a shape without size, a broken mesh) into load errors. Idempotent.
void RegisterPhysicsTypes();

}  // namespace rg
