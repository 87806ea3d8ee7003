#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/core/Random.h"

namespace rg {
namespace {

constexpr int kDraws = 40000;

// A uniform rotation carries any fixed axis to a point spread evenly over the sphere: the mean
// of the rotated axes is near zero, and the cosine of its angle to any direction is uniform in
// [-1, 1] (Archimedes), so ten equal bins of that cosine hold a tenth of the draws each.
TEST(RandomRotationTest, RotatedAxesSpreadEvenlyOverTheSphere) {
  Random::Seed(7);
  for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) {
    SCOPED_TRACE(std::to_string(axis.x) + "," + std::to_string(axis.y) + "," + std::to_string(axis.z));
    Vec3 sum{};
    std::array<int, 10> binsByUp{}, binsByAxis{};
    for (int i = 0; i < kDraws; ++i) {
      const Quat q = Random::Rotation();
      ASSERT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-4f);
      const Vec3 turned = q * axis;
      sum = sum + turned;
      auto bin = [](float c) { return std::min(9, static_cast<int>((c + 1.0f) * 5.0f)); };
      ++binsByUp[bin(Vec3::Dot(turned, Vec3::Up()))];
      ++binsByAxis[bin(Vec3::Dot(turned, axis))];
    }
    const Vec3 mean = sum / static_cast<float>(kDraws);
    EXPECT_LT(mean.Magnitude(), 0.02f);
    // The standard deviation of a bin's count is about 60; 5 of them is far outside chance.
    for (int b = 0; b < 10; ++b) {
      EXPECT_NEAR(binsByUp[b], kDraws / 10, 300) << "bin " << b << " of the cosine to the up axis";
      EXPECT_NEAR(binsByAxis[b], kDraws / 10, 300) << "bin " << b << " of the cosine to the axis itself";
    }
  }
}

// Uniform over rotations also means the turn angle t has density (1 - cos t) / pi on [0, pi]:
// its mean is pi / 2 + 2 / pi, not the pi / 2 that uniformly drawn angles would give.
TEST(RandomRotationTest, TurnAnglesFollowTheHaarDensity) {
  Random::Seed(11);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    const Quat q = Random::Rotation();
    sum += 2.0 * std::acos(std::min(1.0, std::fabs(static_cast<double>(q.w))));
  }
  const double pi = 3.14159265358979323846;
  EXPECT_NEAR(sum / kDraws, pi / 2 + 2 / pi, 0.01);
}

}  // namespace
}  // namespace rg
