#pragma once
#include <string>
#include <vector>

#include "platform/codec/FieldCodec.h"
#include "platform/math/Vec3.h"
#include "platform/mesh/SharedMesh.h"
#include "platform/scene/Component.h"

namespace rg {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderSlot;
}

/// Surface properties of a collider. Two touching colliders use the mean of their values.
struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;  // 0: no bounce, 1: fully elastic
};

/// A material in level data: {"friction": f, "bounciness": b}, both optional.
template <>
struct FieldCodec<PhysicMaterial> {
  static std::string Expected() { return "a physics material {\"friction\": number, \"bounciness\": number}"; }
  static bool Load(PhysicMaterial& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const PhysicMaterial& m);
};

/// The axes a capsule may lie along, in its node's space.
enum class Axis { X = 0, Y = 1, Z = 2 };

/// The geometry of a collider in its node's space, before the node's scale.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 size{1, 1, 1};                           // box
  float radius = 0.5f;                          // sphere, capsule
  float height = 2.0f;                          // capsule, end to end
  Axis axis = Axis::Y;                          // capsule
  const std::vector<Vec3>* vertices = nullptr;  // meshes
  const std::vector<int>* indices = nullptr;    // triangle mesh: three per triangle
  int hullVertices = kDefaultHullVertices;      // most corners a mesh's convex hull keeps

  /// Corners a mesh's convex hull keeps unless its collider says otherwise, and the range a
  /// collider may ask for.
  static constexpr int kDefaultHullVertices = 64;
  static constexpr int kMinHullVertices = 4;
  static constexpr int kMaxHullVertices = 256;
};

/// Base of the shapes that make a node take part in physics. A collider belongs to the
/// nearest enabled `RigidBody` on its node or above; without one it is static and follows its
/// node when the scene graph moves it. The node's world scale applies to the shape. A trigger
/// collider reports overlaps (`OnTrigger*`) instead of pushing back. Disabling the component
/// or deactivating its node takes it out of the world.
class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  PhysicMaterial Material() const { return {friction_, bounciness_}; }
  /// Friction below zero and bounciness outside 0..1 are clamped, with an error.
  void SetMaterial(PhysicMaterial material);

  /// The body this collider moves with, or null when it is static (or out of the world).
  RigidBody* AttachedRigidbody() const;

  /// The geometry, for the world to build its shape from.
  virtual ShapeDesc Describe() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Subclasses call this when their geometry changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes();

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  PhysicsWorld* world_ = nullptr;
  detail::ColliderSlot* slot_ = nullptr;
};

/// A box of `size` around `center`.
class BoxCollider final : public Collider {
 public:
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);
  Vec3 Size() const { return size_; }
  /// Edge lengths; each must be above zero (smaller values are raised, with an error).
  void SetSize(Vec3 size);
  ShapeDesc Describe() const override;

 private:
  friend void RegisterPhysicsTypes();
  Vec3 center_;
  Vec3 size_{1, 1, 1};
};

/// A sphere; the largest axis of the node's scale scales its radius.
class SphereCollider final : public Collider {
 public:
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeDesc Describe() const override;

 private:
  friend void RegisterPhysicsTypes();
  Vec3 center_;
  float radius_ = 0.5f;
};

/// Two half spheres joined by a cylinder along `direction`; `height` runs end to end (a
/// height below twice the radius gives a sphere).
class CapsuleCollider final : public Collider {
 public:
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  Axis Direction() const { return direction_; }
  void SetDirection(Axis direction);
  ShapeDesc Describe() const override;

 private:
  friend void RegisterPhysicsTypes();
  Vec3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

/// A mesh given as vertices and triangles (three indices each), or taken from a mesh that the
/// level names (a primitive or a glTF file, the same names a `MeshFilter` takes). Convex
/// meshes use the hull of the vertices and may move; a triangle mesh is for static or
/// kinematic geometry (on a dynamic body its hull stands in, with an error) and cannot be a
/// trigger.
class MeshCollider final : public Collider {
 public:
  /// The named mesh the triangles come from; empty when they were given directly.
  const SharedMesh& SourceMesh() const { return mesh_; }
  /// Takes the triangles of `mesh` (in its own space), keeping the name for messages.
  void SetMesh(const SharedMesh& mesh);
  void SetConvex(bool convex);

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  ShapeDesc Describe() const override;
  /// What is wrong with the mesh data, or empty when it is usable.
  std::string MeshProblem() const;
  /// What is wrong with a hull limit, or empty when it is in range.
  static std::string HullVerticesProblem(int count);
  /// For a convex collider, what keeps its mesh or vertices from making a hull (fewer than
  /// four points, or all of them in one plane); else empty.
  std::string HullProblem() const;
  static std::string HullProblem(const std::vector<Vec3>& points);

 protected:
  /// Takes the named mesh's triangles before joining the world.
  void OnEnable() override;

 private:
  friend void RegisterPhysicsTypes();
  void TakeTriangles(const rg::Mesh& mesh);
  // Points closer to one plane than this share of their spread make a flat mesh.
  static constexpr float kFlatShare = 1e-4f;

  SharedMesh mesh_;
  bool convex_ = false;
  // The most corners its convex hull keeps (a dynamic body's stand-in hull too): a finer mesh
  // is simplified to that many of its outermost points when the shape is built.
  int hullVertices_ = ShapeDesc::kDefaultHullVertices;
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace rg
