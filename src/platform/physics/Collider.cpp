/*
 * Checks and stores the settings of the box, sphere, capsule and mesh colliders and tells the
 * physics world when their shape changes. Numeric setters repair or refuse a bad value with a
 * logged error, and those that affect geometry then call ShapeChanged, which reaches the world
 * only while world_ is set. Describe turns the stored fields into a ShapeDesc for the world to
 * build from. A mesh collider is given its triangles directly or copies them from a named mesh,
 * and its checks return text that is empty when nothing is wrong.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {

constexpr float kMinSize = 1e-3f;

std::string PathOf(const Component& c) { return c.NodePtr() ? c.Node().Path() : "?"; }

// A finite value at or above `min`; otherwise the logged repair.
float AtLeast(const Collider& c, const char* what, float value, float min) {
  if (std::isfinite(value) && value >= min) return value;
  // A finite value that is too small becomes the minimum, but NaN or an infinity becomes 1: for a
  // radius, -2 gives 0.001 and infinity gives 1.
  const float fixed = std::isfinite(value) ? min : 1.0f;
  Log::Error(Log::Cat(c.TypeName(), " on '", PathOf(c), "': ", what, " ", value, " must be finite and at least ", min,
                      "; using ", fixed));
  return fixed;
}

Vec3 FiniteOr(const Collider& c, const char* what, Vec3 value, Vec3 fallback) {
  if (value.IsFinite()) return value;
  Log::Error(Log::Cat(c.TypeName(), " on '", PathOf(c), "': refused a non-finite ", what));
  return fallback;
}

}  // namespace

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (Scene* scene = GetScene()) scene->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetMaterial(PhysicMaterial material) {
  // Contacts read the material as they form: nothing to rebuild.
  friction_ = AtLeast(*this, "friction", material.friction, 0.0f);
  float b = material.bounciness;
  if (!std::isfinite(b) || b < 0 || b > 1) {
    Log::Error(Log::Cat(TypeName(), " on '", PathOf(*this), "': bounciness ", b, " must lie in 0..1"));
    // An out-of-range number moves to the nearer end, so 1.5 becomes 1, while a non-finite one
    // keeps the old bounciness; friction in the same case becomes 1.
    b = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : bounciness_;
  }
  bounciness_ = b;
}

RigidBody* Collider::AttachedRigidbody() const {
  if (!world_) return nullptr;
  // The walk starts at the collider's own node and the first enabled body wins; a disabled body is
  // passed over and the search goes on upward.
  for (SceneNode* n = NodePtr(); n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

void BoxCollider::SetCenter(Vec3 center) {
  center_ = FiniteOr(*this, "center", center, center_);
  ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
  // One non-finite component refuses the whole vector and keeps the old size. Negative edges lose
  // their sign before the minimum applies, so (-2, 0, 3) becomes (2, 0.001, 3) with an error for y
  // alone.
  size = FiniteOr(*this, "size", size, size_);
  size_ = {AtLeast(*this, "size x", std::fabs(size.x), kMinSize), AtLeast(*this, "size y", std::fabs(size.y), kMinSize),
           AtLeast(*this, "size z", std::fabs(size.z), kMinSize)};
  ShapeChanged();
}

ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

void SphereCollider::SetCenter(Vec3 center) {
  center_ = FiniteOr(*this, "center", center, center_);
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = AtLeast(*this, "radius", radius, kMinSize);
  ShapeChanged();
}

ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

void CapsuleCollider::SetCenter(Vec3 center) {
  center_ = FiniteOr(*this, "center", center, center_);
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = AtLeast(*this, "radius", radius, kMinSize);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = AtLeast(*this, "height", height, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
  direction_ = direction;
  ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.axis = direction_;
  return d;
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Both checks read the members, so they run after the moves. A problem is only logged: the data
  // stays and the shape change still goes out.
  for (const std::string& problem : {MeshProblem(), HullProblem()})
    if (!problem.empty()) Log::Error(Log::Cat("MeshCollider on '", PathOf(*this), "': ", problem));
  ShapeChanged();
}

ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.kind = convex_ ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::TriangleMesh;
  // Pointers to this collider's own vectors, not copies: they must not be used once the collider
  // is gone, and their contents change when its mesh is replaced.
  d.vertices = &vertices_;
  d.indices = &indices_;
  d.hullVertices = hullVertices_;
  return d;
}

void MeshCollider::SetMesh(const SharedMesh& mesh) {
  mesh_ = mesh;
  if (mesh_.mesh) TakeTriangles(*mesh_.mesh);
  ShapeChanged();
}

void MeshCollider::TakeTriangles(const rg::Mesh& mesh) {
  vertices_ = mesh.positions;
  indices_.assign(mesh.indices.begin(), mesh.indices.end());
}

void MeshCollider::OnEnable() {
  // Vertices already present win over the named mesh. The copy must come before the base call,
  // which adds the collider to the world that reads them through Describe.
  if (vertices_.empty() && mesh_.mesh) TakeTriangles(*mesh_.mesh);
  Collider::OnEnable();
}

std::string MeshCollider::HullVerticesProblem(int count) {
  if (count >= ShapeDesc::kMinHullVertices && count <= ShapeDesc::kMaxHullVertices) return "";
  return "must be a whole number in " + std::to_string(ShapeDesc::kMinHullVertices) + ".." +
         std::to_string(ShapeDesc::kMaxHullVertices) + " (" + std::to_string(count) + ")";
}

std::string MeshCollider::HullProblem() const {
  if (!convex_) return "";
  if (!mesh_.Empty()) {
    if (!mesh_.mesh) return "";  // the mesh file's own error is reported with its name
    std::string problem = HullProblem(mesh_.mesh->positions);
    return problem.empty() ? problem : "the mesh '" + mesh_.ref.Text() + "' has " + problem;
  }
  std::string problem = HullProblem(vertices_);
  return problem.empty() ? problem : "a convex mesh needs a hull: the vertices are " + problem;
}

std::string MeshCollider::HullProblem(const std::vector<Vec3>& points) {
  if (points.size() < 4) return std::to_string(points.size()) + " points, and a hull needs 4";
  // Spread along three axes: the farthest point from the first, the farthest from the line
  // through both, the farthest from the plane through all three.
  const Vec3 a = points.front();
  Vec3 b = a;
  for (Vec3 p : points)
    if ((p - a).SqrMagnitude() > (b - a).SqrMagnitude()) b = p;
  // Measured from the first point, so it is at least half the widest distance between any two
  // points. It is 0 when all points coincide, and the next line then avoids dividing by it.
  const float extent = (b - a).Magnitude();
  const Vec3 along = extent > 0 ? (b - a) / extent : Vec3{};
  Vec3 c = a;
  float fromLine = 0;
  for (Vec3 p : points) {
    const Vec3 d = p - a;
    const float off = (d - along * Vec3::Dot(d, along)).Magnitude();
    if (off > fromLine) fromLine = off, c = p;
  }
  // If no point lies off the line, c is still a, the normal is zero and fromPlane keeps its 0,
  // which counts as flat.
  const Vec3 normal = Vec3::Cross(b - a, c - a);
  float fromPlane = 0;
  if (normal.SqrMagnitude() > 0)
    for (Vec3 p : points) fromPlane = std::max(fromPlane, std::fabs(Vec3::Dot(p - a, normal.Normalized())));
  // For (0,0,0), (4,0,0), (0,3,0) and (0,0,1), extent is 4, the normal runs along z and fromPlane
  // is 1, well above 0.0004, so a hull is possible. The negated test also reports flat when extent
  // is NaN.
  if (!(fromPlane > kFlatShare * extent)) return "points that all lie in one plane, and a hull needs depth";
  return "";
}

std::string MeshCollider::MeshProblem() const {
  if (!mesh_.Empty()) {
    if (!vertices_.empty() || !indices_.empty()) return "give either a mesh or vertices and indices, not both";
    if (!mesh_.mesh) return "";  // the mesh file's own error is reported with its name
    if (mesh_.mesh->indices.empty()) return "the mesh '" + mesh_.ref.Text() + "' has no triangles";
    return "";
  }
  for (std::size_t i = 0; i < vertices_.size(); ++i)
    if (!vertices_[i].IsFinite()) return "vertex " + std::to_string(i) + " is not finite";
  if (convex_) return "";
  if (indices_.empty()) return "a triangle mesh needs indices, three per triangle";
  if (indices_.size() % 3 != 0) return "the index count " + std::to_string(indices_.size()) + " is not a multiple of 3";
  // With 8 vertices the last usable index is 7; the message gives the position in the list first,
  // then the value found there.
  for (std::size_t i = 0; i < indices_.size(); ++i)
    if (indices_[i] < 0 || static_cast<std::size_t>(indices_[i]) >= vertices_.size())
      return "index " + std::to_string(i) + " (" + std::to_string(indices_[i]) + ") is outside the " +
             std::to_string(vertices_.size()) + " vertices";
  return "";
}

}  // namespace rg
