#pragma once
#include <string>

#include "fixtures/EngineFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace rg::test {

/// An engine with an empty scene whose frames are one physics step long, and helpers that
/// place colliders and bodies.
class PhysicsFixture : public EngineFixture {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsFixture() { Layers::Reset(); }
  ~PhysicsFixture() override { Layers::Reset(); }

  PhysicsWorld& World() { return scene().System<PhysicsWorld>(); }
  /// Whether some logged line contains `part`.
  bool Logged(std::string_view part) const {
    for (const auto& line : log.Texts())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  void Steps(int n) { Step(n, kStep); }

  /// A node with a box collider of `size` at `position`.
  BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, SceneNode* parent = nullptr) {
    SceneNode& n = Node(name, parent);
    n.SetPosition(position);
    auto& box = n.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
  SphereCollider& Sphere(const std::string& name, Vec3 position, float radius = 0.5f, SceneNode* parent = nullptr) {
    SceneNode& n = Node(name, parent);
    n.SetPosition(position);
    auto& s = n.AddComponent<SphereCollider>();
    s.SetRadius(radius);
    return s;
  }
  /// Adds a body to the collider's node.
  RigidBody& Body(Collider& c, float mass = 1.0f) {
    auto& b = c.Node().AddComponent<RigidBody>();
    b.SetMass(mass);
    return b;
  }
  /// A static floor whose top face is at y = `top`.
  BoxCollider& Floor(float top = 0.0f) { return Box("Floor", {0, top - 0.5f, 0}, {40, 1, 40}); }
};

}  // namespace rg::test
