#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/physics/PhysicsSlots.h"

namespace rg::detail {

/// Convex hulls already built from mesh vertices at a scale and a corner limit, so that a
/// template spawned again and again (seeds poured from a jar) works out its hull once. A hit is a copy
/// of the shape built the first time, bit for bit, so the simulation is the same either way.
class HullCache {
 public:
  /// A copy of the hull kept for these vertices, scale and limit, or null.
  std::unique_ptr<btConvexHullShape> Find(const std::vector<Vec3>& vertices, Vec3 scale, int limit) const;
  /// Keeps `hull` as what these vertices, scale and limit build; the oldest entry goes when
  /// the cache is full (a node shrinking away builds a hull at every scale on its way).
  void Keep(const std::vector<Vec3>& vertices, Vec3 scale, int limit, const btConvexHullShape& hull);

  static constexpr std::size_t kCapacity = 64;

 private:
  struct Entry {
    std::vector<Vec3> vertices;  // by value: every instance of a template holds its own copy
    Vec3 scale;
    int limit = 0;
    std::unique_ptr<btConvexHullShape> hull;
  };
  const Entry* Match(const std::vector<Vec3>& vertices, Vec3 scale, int limit) const;

  std::vector<Entry> entries_;
  std::size_t next_ = 0;  // the entry replaced next once the cache is full
};

}  // namespace rg::detail
