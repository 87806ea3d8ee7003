/*
 * Checks a path component by distance along its curve: points, directions, total length and
 * closest distance, on shapes whose answers can be worked out by hand. MakePath builds the
 * component for the well-formed paths, and results are compared axis by axis in world space.
 * Two-point paths are straight, so a distance reads directly as a coordinate, while the arch
 * supplies real curvature. Later tests cover point lists that make no path, set in code or loaded
 * from JSON, and Vec3::Slerp, which needs no engine fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/EngineFixture.h"
#include "platform/solvers/BezierPath.h"

namespace rg::test {
namespace {

// Slack for points, directions and distances on the curve; the lengths of two-point paths are held
// to a tighter 1e-4.
constexpr float kTol = 2e-3f;

// Each axis is checked separately and without stopping the test, so a failure shows which
// component is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class BezierPathTest : public EngineFixture {
 protected:
  BezierPath& MakePath(std::vector<Vec3> points) {
    BezierPath& path = Node("Path").AddComponent<BezierPath>();
    path.SetPoints(std::move(points));
    return path;
  }
};

// An arch symmetric about x = 1: its middle by length is the curve's middle by parameter,
// B(0.5) = (P0 + 3 P1 + 3 P2 + P3) / 8 = (1, 0.75, 0), where it runs along +x.
const std::vector<Vec3> kArch = {{0, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}};

TEST_F(BezierPathTest, PointsAndRotationAlongAnArchMatchTheCurve) {
  BezierPath& path = MakePath(kArch);
  const float length = path.Length();
  // Between the chord (2) and the control polygon (4).
  EXPECT_GT(length, 2.0f);
  EXPECT_LT(length, 4.0f);
  ExpectNear(path.GetPointAtDistance(0), {0, 0, 0});
  ExpectNear(path.GetPointAtDistance(length * 0.5f), {1, 0.75f, 0});
  // Under Loop a distance equal to the length is the same place as 0, so Stop is named here to pin
  // the far end.
  ExpectNear(path.GetPointAtDistance(length, EndOfPathInstruction::Stop), {2, 0, 0});
  ExpectNear(path.GetRotationAtDistance(length * 0.5f) * Vec3::Forward(), {1, 0, 0});
  // At the start the curve leaves straight up toward P1.
  ExpectNear(path.GetRotationAtDistance(0) * Vec3::Forward(), {0, 1, 0});
}

TEST_F(BezierPathTest, EndBehaviourFoldsDistancesPastTheEnds) {
  BezierPath& path = MakePath({{0, 0, 0}, {2, 0, 0}});
  // The x values in the table hold only for a length of 2, so a wrong length ends the test here.
  ASSERT_NEAR(path.Length(), 2.0f, 1e-4f);
  struct Case {
    EndOfPathInstruction end;
    float distance;
    float x;
  };
  // With length 2, Loop wraps: 2.5 - 2 = 0.5 and -0.5 + 2 = 1.5. Reverse runs back and forth with
  // period 4: 2.5 gives 4 - 2.5 = 1.5, and 4.5 gives 4.5 - 4 = 0.5. Stop clamps to 0 and 2.
  const Case cases[] = {
      {EndOfPathInstruction::Loop, 2.5f, 0.5f},    {EndOfPathInstruction::Loop, -0.5f, 1.5f},
      {EndOfPathInstruction::Reverse, 2.5f, 1.5f}, {EndOfPathInstruction::Reverse, 4.5f, 0.5f},
      {EndOfPathInstruction::Stop, 2.5f, 2.0f},    {EndOfPathInstruction::Stop, -1.0f, 0.0f},
      {EndOfPathInstruction::Stop, 0.75f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "end " << static_cast<int>(c.end) << " at " << c.distance);
    ExpectNear(path.GetPointAtDistance(c.distance, c.end), {c.x, 0, 0});
  }
}

TEST_F(BezierPathTest, FollowsItsNodesPoseAndScale) {
  BezierPath& path = MakePath({{0, 0, 0}, {1, 0, 0}});
  // The pose changes after the points are set, so the answers must follow the node's current
  // transform.
  path.Node().SetPosition({1, 2, 3});
  path.Node().SetRotation(Quat::Euler(0, 90, 0));  // local +x becomes world -z
  path.Node().SetLocalScale({2, 2, 2});
  EXPECT_NEAR(path.Length(), 2.0f, 1e-4f);
  // One world unit is local x = 0.5 at scale 2; turned it points to (0, 0, -1), and adding (1, 2,
  // 3) gives (1, 2, 2).
  ExpectNear(path.GetPointAtDistance(1.0f), {1, 2, 2});
  ExpectNear(path.GetRotationAtDistance(1.0f) * Vec3::Forward(), {0, 0, -1});
  // The world path runs from z = 3 down to z = 1 at x = 1, y = 2, so z = 2 projects onto its
  // middle, 1 unit along.
  EXPECT_NEAR(path.GetClosestDistanceAlongPath({5, 9, 2}), 1.0f, kTol);
}

TEST_F(BezierPathTest, ClosestDistanceFindsThePointOnTheCurve) {
  BezierPath& path = MakePath(kArch);
  const float length = path.Length();
  // Straight above the top of the arch, symmetry puts the nearest point halfway; the next two
  // goals lie beyond the ends and give 0 and the full length.
  EXPECT_NEAR(path.GetClosestDistanceAlongPath({1, 3, 0}), length * 0.5f, kTol);
  EXPECT_NEAR(path.GetClosestDistanceAlongPath({-1, -1, 0}), 0.0f, kTol);
  EXPECT_NEAR(path.GetClosestDistanceAlongPath({3, -1, 0}), length, kTol);
  const float quarter = length * 0.25f;
  EXPECT_NEAR(path.GetClosestDistanceAlongPath(path.GetPointAtDistance(quarter)), quarter, kTol);
}

TEST_F(BezierPathTest, TwoSegmentsJoinAtTheirSharedAnchor) {
  // Two straight cubic segments: (0,0,0) to (3,0,0), then up to (3,3,0).
  BezierPath& path = MakePath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}});
  EXPECT_NEAR(path.Length(), 6.0f, 1e-3f);
  ExpectNear(path.GetPointAtDistance(1.5f), {1.5f, 0, 0});
  // The first segment uses up 3 units, so 4.5 falls 1.5 into the second one.
  ExpectNear(path.GetPointAtDistance(4.5f), {3, 1.5f, 0});
}

TEST_F(BezierPathTest, ChangesAreAnnounced) {
  BezierPath& path = MakePath({{0, 0, 0}, {1, 0, 0}});
  int told = 0;
  // Subscribed after MakePath has already set points once, so only the second SetPoints is
  // counted.
  path.PathUpdated += [&] { ++told; };
  path.SetPoints({{0, 0, 0}, {4, 0, 0}});
  EXPECT_EQ(told, 1);
  EXPECT_NEAR(path.Length(), 4.0f, 1e-4f);
}

TEST_F(BezierPathTest, PointCountsThatMakeNoPathAreRefused) {
  EXPECT_NE(BezierPath::CheckPoints({}), "");
  EXPECT_NE(BezierPath::CheckPoints({{0, 0, 0}}), "");
  EXPECT_NE(BezierPath::CheckPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), "");
  EXPECT_EQ(BezierPath::CheckPoints({{0, 0, 0}, {1, 0, 0}}), "");
  EXPECT_EQ(BezierPath::CheckPoints(kArch), "");
  // An invalid path answers without crashing: at its node, length 0.
  BezierPath& path = Node("Bad").AddComponent<BezierPath>();
  // The list is written to the field directly, not through SetPoints. Its lone point is off the
  // node's origin, so returning that point instead of the node's position would show.
  path.points = {{1, 0, 0}};
  EXPECT_EQ(path.Length(), 0.0f);
  ExpectNear(path.GetPointAtDistance(1.0f), path.Node().Position());
}

TEST_F(BezierPathTest, ALevelPathWithOnePointIsALoadErrorNamingTheField) {
  const auto errors = LoadSceneJson(R"({"nodes": [
    {"name": "Path", "components": [{"type": "BezierPath", "points": [[0, 0, 0]]}]}
  ]})");
  // Indexing errors[0] below needs exactly one entry, so a different count ends the test.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("<json>"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("/nodes/0/components/0/points"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("at least 2 points"), std::string::npos) << errors[0];
}

TEST(Vec3SlerpTest, TurnsAlongTheArcAndBlendsTheLength) {
  ExpectNear(Vec3::Slerp({1, 0, 0}, {0, 1, 0}, 0.5f), {std::sqrt(0.5f), std::sqrt(0.5f), 0}, 1e-5f);
  // The lengths 1 and 3 blend to 2 while the direction turns 45 degrees.
  ExpectNear(Vec3::Slerp({1, 0, 0}, {0, 3, 0}, 0.5f), Vec3{std::sqrt(0.5f), std::sqrt(0.5f), 0} * 2.0f, 1e-5f);
  ExpectNear(Vec3::Slerp({2, 0, 0}, {0, 0, 2}, 1.0f), {0, 0, 2}, 1e-5f);
  // A parameter above 1 is held at 1.
  ExpectNear(Vec3::Slerp({2, 0, 0}, {0, 0, 2}, 2.0f), {0, 0, 2}, 1e-5f);
  // Opposite vectors have no single arc between them, so only the length is checked, not the
  // direction.
  EXPECT_NEAR(Vec3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f).Magnitude(), 1.0f, 1e-5f);
  // A zero vector has no direction to turn from; the result is the straight blend, 0.25 * 2 = 0.5.
  ExpectNear(Vec3::Slerp({0, 0, 0}, {0, 2, 0}, 0.25f), {0, 0.5f, 0}, 1e-5f);
}

}  // namespace
}  // namespace rg::test
