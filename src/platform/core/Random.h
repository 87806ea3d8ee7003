#pragma once
#include <cstdint>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rg {

/// The engine's one random generator (PCG32), seeded by tests, replays and runs so that a
/// run repeats exactly. Integer ranges exclude the upper bound; float ranges include both.
class Random {
 public:
  /// A generator's position; each engine keeps its own and makes it the one `Random` draws
  /// from while it is current.
  struct State {
    std::uint64_t value = 0x853c49e6748fea9bULL;
  };
  /// Makes `state` the generator drawn from; null returns to the generator of no engine.
  static void Use(State* state);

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
