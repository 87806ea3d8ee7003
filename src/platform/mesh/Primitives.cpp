/*
 * Generates the built-in meshes from formulas and keeps one shared copy per kind. Each shape feeds
 * a builder, mostly through a grid function that maps (u, v) to a position and normal, and the
 * builder turns the grid into indexed triangles. Because winding is settled per triangle from the
 * normals, a shape only has to supply correct outward normals, not a careful corner order.
 */
#include "platform/mesh/Primitives.h"

#include <array>
#include <cmath>
#include <functional>

#include "platform/math/Mathf.h"

namespace rg::Primitives {

namespace {

/// Accumulates vertices and triangles; every triangle is wound to face its vertex normals.
class Builder {
 public:
  explicit Builder(const char* name) : mesh_(std::make_unique<Mesh>()) { mesh_->name = name; }

  // The three lists grow together, so the returned index is valid in each of them. Normals are
  // scaled to unit length here, so callers may pass any non-zero length.
  std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n.Normalized());
    mesh_->uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
  }

  /// Adds (a, b, c) or (a, c, b), whichever faces the vertex normals; drops slivers (poles).
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = mesh_->positions;
    const auto& n = mesh_->normals;
    Vec3 face = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
    // The cross product's length is twice the triangle's area, so this drops triangles whose
    // doubled area is below 1e-7. At a sphere's bottom pole a and b of each quad coincide: (a, b,
    // c) goes and (a, c, d) stays.
    if (face.SqrMagnitude() < 1e-14f) return;
    if (Vec3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
  }

  /// Two triangles over the corners of a quad given in order around it.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  /// A grid of (cols + 1) x (rows + 1) vertices from `at(u, v)` with u, v in 0..1, joined
  /// into quads. `at` returns position and normal.
  void Grid(int cols, int rows, const std::function<std::pair<Vec3, Vec3>(float, float)>& at) {
    // Vertices may already be present from an earlier part, so the indices below are offset by
    // this count.
    std::uint32_t first = static_cast<std::uint32_t>(mesh_->positions.size());
    // Both ends are included, so on a closed shape the seam has two vertices at one place, with u
    // = 0 and u = 1; sharing one would squeeze the whole texture backwards into the last column.
    // `cols` and `rows` must be at least 1, as they are divisors.
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        float u = static_cast<float>(c) / static_cast<float>(cols);
        float v = static_cast<float>(r) / static_cast<float>(rows);
        auto [pos, normal] = at(u, v);
        Vertex(pos, normal, {u, v});
      }
    // Vertices lie row by row, cols + 1 to a row: with 32 columns, column 1 of row 2 is first + 2
    // * 33 + 1 = first + 67.
    auto idx = [&](int c, int r) { return first + static_cast<std::uint32_t>(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) Quad(idx(c, r), idx(c + 1, r), idx(c + 1, r + 1), idx(c, r + 1));
  }

  /// A flat disc at height y facing `up` (+1 or -1 along y).
  void Disc(float y, float radius, float up, int segments) {
    // A disc adds its own rim vertices instead of reusing those of a side wall, because its
    // normals point along y; that keeps the edge sharp in shading.
    std::uint32_t centre = Vertex({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(mesh_->positions.size());
    for (int s = 0; s <= segments; ++s) {
      float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * Mathf::Pi;
      float cx = std::cos(a), sz = std::sin(a);
      Vertex({cx * radius, y, sz * radius}, {0, up, 0}, {0.5f + cx * 0.5f, 0.5f + sz * 0.5f});
    }
    for (int s = 0; s < segments; ++s)
      Triangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s + 1));
  }

  // Hands over the mesh and leaves the builder without one, so nothing may be added afterwards.
  std::unique_ptr<Mesh> Done() { return std::move(mesh_); }

 private:
  std::unique_ptr<Mesh> mesh_;
};

/// Point on the unit circle around y at fraction u of a turn.
Vec3 Around(float u) {
  float a = u * 2 * Mathf::Pi;
  return {std::cos(a), 0, std::sin(a)};
}

}  // namespace

std::unique_ptr<Mesh> Cube() {
  Builder b("Cube");
  // Each face: its normal and two in-plane axes (right, up as seen from outside).
  struct Face {
    Vec3 n, right, up;
  };
  constexpr std::array<Face, 6> kFaces = {{
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  }};
  // Corners are not shared between faces, giving 24 vertices, each with its face's flat normal.
  // For the first face, corner (0, 0) lands at (-0.5, -0.5, -0.5).
  for (const Face& f : kFaces) {
    std::array<std::uint32_t, 4> v{};
    constexpr std::array<Vec2, 4> kCorners = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (int i = 0; i < 4; ++i) {
      Vec2 c = kCorners[static_cast<std::size_t>(i)];
      Vec3 p = f.n * 0.5f + f.right * (c.x - 0.5f) + f.up * (c.y - 0.5f);
      v[static_cast<std::size_t>(i)] = b.Vertex(p, f.n, c);
    }
    b.Quad(v[0], v[1], v[2], v[3]);
  }
  return b.Done();
}

std::unique_ptr<Mesh> Sphere(int segments, int rings) {
  Builder b("Sphere");
  b.Grid(segments, rings, [](float u, float v) {
    // Latitude runs from -90 degrees at v = 0 through the equator at v = 0.5 to +90 degrees at v =
    // 1.
    float lat = (v - 0.5f) * Mathf::Pi;
    Vec3 n = Around(u) * std::cos(lat) + Vec3{0, std::sin(lat), 0};
    return std::pair{n * 0.5f, n};
  });
  return b.Done();
}

std::unique_ptr<Mesh> Cylinder(int segments) {
  Builder b("Cylinder");
  // One row is enough for a straight side: v takes only 0 and 1, giving y = -1 and y = 1, where
  // the two discs close it.
  b.Grid(segments, 1, [](float u, float v) {
    Vec3 n = Around(u);
    return std::pair{n * 0.5f + Vec3{0, v * 2 - 1, 0}, n};
  });
  b.Disc(1, 0.5f, 1, segments);
  b.Disc(-1, 0.5f, -1, segments);
  return b.Done();
}

std::unique_ptr<Mesh> Capsule(int segments, int capRings) {
  Builder b("Capsule");
  // Rings run from the bottom pole to the top one; the middle band is the straight side.
  int rows = capRings * 2 + 1;
  // With 8 cap rings there are 17 rows. Vertex rows 0 to 8 sweep the lower half sphere around y =
  // -0.5, and rows 9 to 17 the upper one around y = 0.5. Rows 8 and 9 are both equators, so the
  // quads between them form the straight side. `capRings` must be at least 1.
  b.Grid(segments, rows, [capRings](float u, float v) {
    int rows = capRings * 2 + 1;
    float row = v * static_cast<float>(rows);
    float lat;
    float centreY;
    if (row <= static_cast<float>(capRings)) {
      lat = (row / static_cast<float>(capRings) - 1) * Mathf::Pi * 0.5f;
      centreY = -0.5f;
    } else {
      float top = row - static_cast<float>(capRings + 1);
      // The clamp keeps a row that rounds to just under the upper equator from dipping below it.
      lat = std::max(top, 0.0f) / static_cast<float>(capRings) * Mathf::Pi * 0.5f;
      centreY = 0.5f;
    }
    Vec3 n = Around(u) * std::cos(lat) + Vec3{0, std::sin(lat), 0};
    return std::pair{n * 0.5f + Vec3{0, centreY, 0}, n};
  });
  return b.Done();
}

std::unique_ptr<Mesh> Plane(int cells) {
  Builder b("Plane");
  b.Grid(cells, cells, [](float u, float v) {
    return std::pair{Vec3{(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, Vec3::Up()};
  });
  return b.Done();
}

std::unique_ptr<Mesh> Quad() {
  Builder b("Quad");
  b.Grid(1, 1, [](float u, float v) { return std::pair{Vec3{u - 0.5f, v - 0.5f, 0}, Vec3::Back()}; });
  return b.Done();
}

std::unique_ptr<Mesh> Torus(int segments, int tubeSegments) {
  Builder b("Torus");
  constexpr float kMajor = 0.4f, kMinor = 0.1f;
  // u goes around the ring and v around the tube. The outer edge lies at 0.4 + 0.1 = 0.5 and the
  // hole's edge at 0.4 - 0.1 = 0.3.
  b.Grid(segments, tubeSegments, [](float u, float v) {
    Vec3 out = Around(u);
    float a = v * 2 * Mathf::Pi;
    Vec3 n = out * std::cos(a) + Vec3{0, std::sin(a), 0};
    return std::pair{out * kMajor + n * kMinor, n};
  });
  return b.Done();
}

std::unique_ptr<Mesh> Make(PrimitiveMesh kind) {
  switch (kind) {
    case PrimitiveMesh::Cube:
      return Cube();
    case PrimitiveMesh::Sphere:
      return Sphere();
    case PrimitiveMesh::Cylinder:
      return Cylinder();
    case PrimitiveMesh::Capsule:
      return Capsule();
    case PrimitiveMesh::Plane:
      return Plane();
    case PrimitiveMesh::Quad:
      return Quad();
    case PrimitiveMesh::Torus:
      return Torus();
    case PrimitiveMesh::None:
      break;
  }
  return nullptr;
}

const Mesh* Shared(PrimitiveMesh kind) {
  // Slots are indexed by the enum's value, one for each of the 8 enumerators, so a new kind needs
  // a larger array or it gets null below. The slot of `None` stays empty because `Make` returns
  // null for it.
  static std::array<std::unique_ptr<Mesh>, 8> cache;
  auto i = static_cast<std::size_t>(kind);
  if (i >= cache.size()) return nullptr;
  if (!cache[i]) cache[i] = Make(kind);
  return cache[i].get();
}

}  // namespace rg::Primitives
