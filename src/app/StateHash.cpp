/*
 * Folds a scene's motion state into one number by walking the node tree from each root, parents
 * before children. AddNode feeds a node's values to one shared Fnv1a, so the order of the walk is
 * part of the result.
 */
#include "app/StateHash.h"

#include <cstring>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace rg::app {

namespace {

class Fnv1a {
 public:
  void Add(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 and +0 are the same state
    std::uint32_t bits;
    // Copying the bytes is the defined way to read a float's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      // Shifting takes the lowest byte first on any machine: 1.0f, 0x3f800000, goes in as 00, 00,
      // 80, 3f.
      hash_ ^= (bits >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add(Vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void AddNode(const SceneNode& node, Fnv1a& hash) {
  hash.Add(node.Position());
  const Quat q = node.Rotation();
  hash.Add(q.x);
  hash.Add(q.y);
  hash.Add(q.z);
  hash.Add(q.w);
  hash.Add(node.LossyScale());
  for (const auto& component : node.Components())
    if (const auto* body = dynamic_cast<const RigidBody*>(component.get())) {
      hash.Add(body->Velocity());
      hash.Add(body->AngularVelocity());
    }
  for (int i = 0; i < node.ChildCount(); ++i) AddNode(*node.Child(i), hash);
}

}  // namespace

std::uint64_t StateHash(const Scene& scene) {
  Fnv1a hash;
  for (int i = 0; i < scene.RootCount(); ++i) AddNode(*scene.Root(i), hash);
  return hash.Value();
}

}  // namespace rg::app
