#pragma once
#include <cstdint>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rg {

/// The engine's one random generator (PCG32), seeded by tests, replays and runs so that a
/// run repeats exactly. Integer ranges exclude the upper bound; float ranges include both.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint32_t NextU32();
  /// In [minInclusive, maxExclusive); `min` when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// In [min, max].
  static float Range(float min, float max);
  /// In [0, 1].
  static float Value();
  static Vec3 InsideUnitSphere();
  static Vec3 OnUnitSphere();
  /// A rotation drawn uniformly over all rotations (Shoemake's method from three uniforms).
  static Quat Rotation();
};

}  // namespace rg
