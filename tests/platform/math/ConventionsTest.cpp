/*
 * Pins the rotation, angle and smoothing conventions of the math code with small worked examples.
 * Angles are in degrees, and a positive yaw turns forward to the right. Rotations are compared by
 * what they do to an axis or by the Euler angles read back, within a tolerance, because sines and
 * cosines in float leave small residues.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

namespace rg {
namespace {

void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ConventionsTest, EulerRotatesAboutZThenXThenY) {
  struct Case {
    Vec3 euler, axis, expected;
  };
  // Rows with two angles tell the orders apart. For {90, 90, 0}, x leaves right alone and y then
  // turns it to back; with y first, right would go to back and x would then lift it to up.
  const Case cases[] = {
      {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // yaw turns forward to the right
      {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},   // pitch turns forward down
      {{0, 0, 90}, Vec3::Right(), Vec3::Up()},       // roll turns right up
      {{90, 90, 0}, Vec3::Right(), Vec3::Back()},
      {{0, 90, 90}, Vec3::Right(), Vec3::Up()},       // z first: right->up, then y keeps up
      {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},  // z: right->up, then x: up->forward
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec(Quat::Euler(c.euler) * c.axis, c.expected);
  }
}

TEST(ConventionsTest, EulerReadBackIsInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  // A negative angle comes back with 360 added, so -10 reads as 350, and a full 360 reads as 0.
  const Case cases[] = {
      {{30, 200, -10}, {30, 200, 350}}, {{-30, 0, 0}, {330, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{10, 20, 30}, {10, 20, 30}},     {{0, 360, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectVec(Quat::Euler(c.in).EulerAngles(), c.out);
  }
}

TEST(ConventionsTest, LookRotationPointsForwardWithUpKeptUp) {
  ExpectVec(Quat::LookRotation({1, 0, 0}).EulerAngles(), {0, 90, 0});
  ExpectVec(Quat::LookRotation({0, 0, -1}).EulerAngles(), {0, 180, 0});
  ExpectVec(Quat::LookRotation({0, 0, 5}) * Vec3::Up(), Vec3::Up());
  // A zero direction has no heading, so it must give the identity and not a division by zero
  // length.
  EXPECT_TRUE(Quat::LookRotation(Vec3::Zero()) == Quat::Identity());
  // Looking straight down is parallel to up, which leaves the sideways axis undetermined, so only
  // the forward axis is checked.
  ExpectVec(Quat::LookRotation(Vec3::Down()) * Vec3::Forward(), Vec3::Down());
  Vec3 dir = Vec3{1, 1, 1}.Normalized();
  ExpectVec(Quat::LookRotation(dir) * Vec3::Forward(), dir);
  // A level right axis means the rotation adds no roll.
  EXPECT_NEAR((Quat::LookRotation(dir) * Vec3::Right()).y, 0.0f, 1e-5f);
}

TEST(ConventionsTest, AngleBetweenRotationsIsTheShortWayInDegrees) {
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // Going from 10 to 350 is 340 degrees one way and 20 the other.
  EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 0, 0), Quat::Euler(0, 180, 0)), 180.0f, 1e-3f);
  EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
  // DeltaAngle has a sign, running from the first angle to the second.
  EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20.0f, 1e-4f);
}

TEST(ConventionsTest, FrameShareKeepsThePacePerSecondAtEveryFrameRate) {
  // Exactly the per-frame share at 60 fps, so recorded runs keep their results.
  EXPECT_EQ(Mathf::FrameShare(0.1f, 1.0f / 60.0f), 0.1f);
  EXPECT_EQ(Mathf::FrameShare(0.25f, 0.0f), 0.0f);
  for (float dt : {1.0f / 20.0f, 1.0f / 30.0f, 1.0f / 120.0f}) {
    // What is left of the way after one second is the same whatever the frame time.
    float left = 1.0f;
    // Rounded, because 1 / dt in float may fall just under the whole number and truncation would
    // lose a frame.
    const int frames = static_cast<int>(std::lround(1.0f / dt));
    // At 30 fps a share of 0.1 has to become 0.19, since 0.81 over 30 frames equals 0.9 over 60.
    for (int i = 0; i < frames; ++i) left *= 1.0f - Mathf::FrameShare(0.1f, dt);
    EXPECT_NEAR(left, std::pow(0.9f, 60.0f), 1e-4f) << "dt " << dt;
  }
}

TEST(ConventionsTest, EqualityThresholds) {
  // The pairs bracket the tolerance: 5e-6 counts as equal and 1e-4 does not.
  EXPECT_TRUE((Vec3{1, 0, 0} == Vec3{1 + 5e-6f, 0, 0}));
  EXPECT_FALSE((Vec3{1, 0, 0} == Vec3{1 + 1e-4f, 0, 0}));
  EXPECT_TRUE(Quat::Euler(0, 0.01f, 0) == Quat::Identity());
  EXPECT_FALSE(Quat::Euler(0, 1, 0) == Quat::Identity());
}

TEST(ConventionsTest, InterpolationTakesTheShorterArcAndClamps) {
  // Halfway between 10 and 350 is 0 by the short way and 180 by the long way.
  Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 350, 0);
  ExpectVec(Quat::Slerp(a, b, 0.5f).EulerAngles(), {0, 0, 0});
  ExpectVec(Quat::Lerp(a, b, 0.5f).EulerAngles(), {0, 0, 0});
  ExpectVec(Quat::Slerp(a, b, 2.0f).EulerAngles(), {0, 350, 0});
  ExpectVec(Vec3::Lerp({0, 0, 0}, {2, 0, 0}, -1.0f), {0, 0, 0});
}

}  // namespace
}  // namespace rg
