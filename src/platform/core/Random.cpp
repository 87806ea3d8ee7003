/*
 * Draws every number from one 64-bit state behind a switchable pointer; all helpers end in
 * `NextU32`, so an extra or missing draw shifts every later result.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace rg {

namespace {
Random::State unowned;
Random::State* current = &unowned;
constexpr std::uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
}  // namespace

// Keeps the pointer, not a copy, so `state` must outlive its time as current.
void Random::Use(State* state) { current = state ? state : &unowned; }

void Random::Seed(std::uint64_t seed) {
  current->value = 0;
  NextU32();
  current->value += seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  std::uint64_t& state = current->value;
  const std::uint64_t old = state;
  state = old * 6364136223846793005ULL + kIncrement;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // `rot` is 0 to 31; the mask turns a shift by 32, undefined when `rot` is 0, into 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the span can exceed an int. Range(-2, 3) has span 5, so a draw of 7
  // gives -2 + 2 = 0.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextU32() % span));
}

float Random::Value() { return static_cast<float>(NextU32()) / 4294967295.0f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, which fixes the draw order x, y, z.
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    // Rejects points within 0.01 of the centre, too short to normalise reliably.
    if (p.SqrMagnitude() > 1e-4f) return p.Normalized();
  }
}

// Euler angles drawn uniformly are not uniform over rotations (they crowd the poles); a
// unit quaternion with its components built this way is (Shoemake, Graphics Gems III).
Quat Random::Rotation() {
  const float u1 = Value();
  const float u2 = Range(0.0f, 2.0f * Mathf::Pi);
  const float u3 = Range(0.0f, 2.0f * Mathf::Pi);
  // The squares of `a` and `b` sum to 1, giving the quaternion unit length.
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  return {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

}  // namespace rg
