/*
 * Looks up convex hulls by exact vertices, scale and corner limit, so that Find can hand out a
 * copy of one that Keep stored earlier; the caller owns that copy.
 */
#include "platform/physics/HullCache.h"

#include <cstring>

namespace rg::detail {

namespace {
// Bit for bit, so that a vertex that is not a number still matches itself.
bool SameBits(const void* a, const void* b, std::size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

bool SameVertices(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return a.size() == b.size() && SameBits(a.data(), b.data(), a.size() * sizeof(Vec3));
}
}  // namespace

const HullCache::Entry* HullCache::Match(const std::vector<Vec3>& vertices, Vec3 scale, int limit) const {
  for (const Entry& e : entries_)
    if (e.limit == limit && SameBits(&e.scale, &scale, sizeof(Vec3)) && SameVertices(e.vertices, vertices))
      return &e;
  return nullptr;
}

std::unique_ptr<btConvexHullShape> HullCache::Find(const std::vector<Vec3>& vertices, Vec3 scale, int limit) const {
  const Entry* e = Match(vertices, scale, limit);
  return e ? std::make_unique<btConvexHullShape>(*e->hull) : nullptr;
}

void HullCache::Keep(const std::vector<Vec3>& vertices, Vec3 scale, int limit, const btConvexHullShape& hull) {
  if (Match(vertices, scale, limit)) return;
  Entry e{vertices, scale, limit, std::make_unique<btConvexHullShape>(hull)};
  // The stored hull drops the user pointer it was copied with, so copies from Find do not carry it
  // on to another owner.
  e.hull->setUserPointer(nullptr);
  if (entries_.size() < kCapacity) {
    entries_.push_back(std::move(e));
    return;
  }
  // Slots are filled in order and next_ starts at 0, so this replaces the oldest entry; after slot
  // 63 it wraps to 0.
  entries_[next_] = std::move(e);
  next_ = (next_ + 1) % kCapacity;
}

}  // namespace rg::detail
