#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace rg::detail {

namespace {

constexpr float kMinExtent = 1e-3f;  // smallest half extent or radius a shape gets
constexpr float kMaxMargin = 0.04f;  // Bullet's usual collision margin

// The geometry's own value must be usable; what the node's scale makes of it (down to zero
// while a node shrinks away) is only kept above the smallest size.
float Sized(float own, float scale, const char* what, std::string& problem) {
  if (!std::isfinite(own) || own <= 0) {
    if (problem.empty()) problem = std::string(what) + " must be a finite number above zero";
    own = kMinExtent;
  }
  const float scaled = own * scale;
  return std::isfinite(scaled) && scaled >= kMinExtent ? scaled : kMinExtent;
}

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOf(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// A sphere of the smallest size stands in for geometry that cannot be built.
std::unique_ptr<btCollisionShape> Fallback() { return std::make_unique<btSphereShape>(kMinExtent); }

// Extent of the finite vertices along their widest axis; 0 for fewer than two.
float Extent(const std::vector<Vec3>& vertices, Vec3 scale) {
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (Vec3 v : vertices) {
    if (!v.IsFinite()) continue;
    const Vec3 p = Vec3::Scale(v, scale);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return hi.x < lo.x ? 0.0f : MaxOf(hi - lo);
}

// Whether a mesh can be built: its own vertices must span something, and the node's scale
// must leave it some size (a mesh scaled away becomes the smallest sphere, quietly).
bool MeshUsable(const std::vector<Vec3>& vertices, Vec3 scale, std::string& problem) {
  if (Extent(vertices, Vec3::One()) < kMinExtent) {
    if (problem.empty()) problem = "the mesh needs finite vertices that span some space";
    return false;
  }
  return Extent(vertices, scale) >= kMinExtent;
}

// `count` directions over the sphere: the six axes first (a box-like mesh keeps its extremes),
// then a golden-angle spiral spread evenly over the rest.
std::vector<Vec3> SpreadDirections(int count) {
  std::vector<Vec3> out = {Vec3::Up(), Vec3::Down(), Vec3::Right(), Vec3::Left(), Vec3::Forward(), Vec3::Back()};
  out.resize(static_cast<std::size_t>(std::min(count, 6)));
  const int spiral = count - static_cast<int>(out.size());
  const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < spiral; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(spiral);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float turn = golden * static_cast<float>(i);
    out.push_back({r * std::cos(turn), y, r * std::sin(turn)});
  }
  return out;
}

// The outermost of `points` in each of `limit` directions: at most that many corners of a hull
// inside theirs.
std::vector<btVector3> Outermost(const btVector3* points, int count, int limit) {
  std::vector<int> picked;
  for (Vec3 d : SpreadDirections(limit)) {
    const btVector3 dir = ToBt(d);
    int best = 0;
    for (int i = 1; i < count; ++i)
      if (points[i].dot(dir) > points[best].dot(dir)) best = i;
    if (std::find(picked.begin(), picked.end(), best) == picked.end()) picked.push_back(best);
  }
  std::vector<btVector3> out;
  out.reserve(picked.size());
  for (int i : picked) out.push_back(points[i]);
  return out;
}

// The hull of the scaled finite vertices. One of more than `limit` corners (a fine render
// mesh's) is cut down to its outermost corner in each of `limit` directions: Bullet's support
// query passes over every corner at each contact test.
std::unique_ptr<btCollisionShape> Hull(const std::vector<Vec3>& vertices, Vec3 scale, int limit, std::string& problem,
                                       HullCache* cache) {
  if (!MeshUsable(vertices, scale, problem)) return Fallback();
  limit = std::clamp(limit, ShapeDesc::kMinHullVertices, ShapeDesc::kMaxHullVertices);
  if (cache)
    if (auto kept = cache->Find(vertices, scale, limit)) return kept;
  auto hull = std::make_unique<btConvexHullShape>();
  for (Vec3 v : vertices)
    if (v.IsFinite()) hull->addPoint(ToBt(Vec3::Scale(v, scale)), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  if (hull->getNumPoints() > limit) {
    const std::vector<btVector3> corners = Outermost(hull->getUnscaledPoints(), hull->getNumPoints(), limit);
    hull = std::make_unique<btConvexHullShape>();
    for (const btVector3& p : corners) hull->addPoint(p, false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
  }
  // The margin grows the hull outward: keep it small against the mesh's size.
  hull->setMargin(std::clamp(0.02f * Extent(vertices, scale), 0.001f, 0.01f));
  if (cache) cache->Keep(vertices, scale, limit, *hull);
  return hull;
}

}  // namespace

BuiltShape BuildShape(const ShapeDesc& desc, Vec3 scale, bool needsConvex, std::string& problem, HullCache* hulls) {
  BuiltShape out;
  const Vec3 s = scale.IsFinite() ? Abs(scale) : Vec3::One();
  Vec3 center = desc.center.IsFinite() ? desc.center : Vec3::Zero();
  if (!desc.center.IsFinite()) problem = "center must be finite";
  out.offset.setOrigin(ToBt(Vec3::Scale(center, scale.IsFinite() ? scale : Vec3::One())));

  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      const Vec3 size = Abs(desc.size);
      const Vec3 half{Sized(size.x * 0.5f, s.x, "size", problem), Sized(size.y * 0.5f, s.y, "size", problem),
                      Sized(size.z * 0.5f, s.z, "size", problem)};
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      box->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      out.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere:
      out.shape = std::make_unique<btSphereShape>(Sized(desc.radius, MaxOf(s), "radius", problem));
      break;
    case ShapeDesc::Kind::Capsule: {
      const int axis = static_cast<int>(desc.axis);
      const float axisScale = s[axis];
      const float sideScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = Sized(desc.radius, sideScale, "radius", problem);
      float h = desc.height * axisScale;
      if (!std::isfinite(h) || h < 0) {
        if (problem.empty()) problem = "height must be a finite number not below zero";
        h = 0;
      }
      const float cylinder = std::max(0.0f, h - 2 * r);
      if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeDesc::Kind::ConvexMesh:
      out.shape = desc.vertices ? Hull(*desc.vertices, scale, desc.hullVertices, problem, hulls) : Fallback();
      break;
    case ShapeDesc::Kind::TriangleMesh: {
      if (!desc.vertices || !desc.indices) {
        out.shape = Fallback();
        break;
      }
      if (needsConvex) {
        out.shape = Hull(*desc.vertices, scale, desc.hullVertices, problem, hulls);
        break;
      }
      if (!MeshUsable(*desc.vertices, scale, problem)) {
        out.shape = Fallback();
        break;
      }
      const auto& v = *desc.vertices;
      const auto& idx = *desc.indices;
      auto mesh = std::make_unique<btTriangleMesh>();
      const int n = static_cast<int>(v.size());
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        Vec3 pa = Vec3::Scale(v[static_cast<std::size_t>(a)], scale);
        Vec3 pb = Vec3::Scale(v[static_cast<std::size_t>(b)], scale);
        Vec3 pc = Vec3::Scale(v[static_cast<std::size_t>(c)], scale);
        if (!pa.IsFinite() || !pb.IsFinite() || !pc.IsFinite()) continue;
        mesh->addTriangle(ToBt(pa), ToBt(pb), ToBt(pc), false);
      }
      if (mesh->getNumTriangles() == 0) {
        if (problem.empty()) problem = "the mesh has no usable triangles";
        out.shape = Fallback();
        break;
      }
      out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
      out.mesh = std::move(mesh);
      break;
    }
  }
  return out;
}

}  // namespace rg::detail
