/*
 * Checks a camera's projection both ways, from screen point to world ray and back, against angles
 * worked out by hand, and then the choice of the main camera. MakeCamera places a camera on a node
 * of its own, and the tests ask it for rays or points. A new screen size goes through
 * Input::Queue() and needs a Step before the camera is asked again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/SceneFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace rg::test {
namespace {

// The tolerance holds for each component by itself; checks in pixels pass a wider one because
// their values run into the hundreds and thousands.
void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class CameraTest : public SceneFixture {
 protected:
  // The angles and the field of view are in degrees, and the field of view is the vertical one.
  Camera& MakeCamera(Vec3 position, Vec3 euler, float fov = 60) {
    SceneNode& n = Node("cam");
    n.SetPosition(position);
    n.SetEulerAngles(euler);
    Camera& c = n.AddComponent<Camera>();
    c.fieldOfView = fov;
    return c;
  }
};

// Screen 1080 x 1920 (aspect 0.5625), 60 degrees: tan 30 = 0.57735 at unit depth.
TEST_F(CameraTest, ScreenRaysMatchHandComputedDirections) {
  const float t30 = std::tan(30.0f * Mathf::Deg2Rad);
  struct Case {
    Vec3 position, euler;
    Vec2 screen;
    Vec3 origin, direction;
  };
  // Rays start on the near plane at depth 0.3, not at the camera, so an origin is the direction
  // scaled to that depth. At the right edge x / z is tan 30 * 0.5625 = 0.325, which puts the
  // origin at x = 0.097.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {540, 960}, {0, 0, 0.3f}, {0, 0, 1}},
      {{0, 0, 0}, {0, 0, 0}, {540, 1920}, {0, 0.3f * t30, 0.3f}, {0, 0.5f, 0.8660254f}},  // 30 degrees up
      {{0, 0, 0}, {0, 0, 0}, {540, 0}, {0, -0.3f * t30, 0.3f}, {0, -0.5f, 0.8660254f}},
      {{0, 0, 0}, {0, 0, 0}, {1080, 960}, {0.3f * t30 * 0.5625f, 0, 0.3f}, Vec3{t30 * 0.5625f, 0, 1}.Normalized()},
      {{1, 2, 3}, {0, 90, 0}, {540, 960}, {1.3f, 2, 3}, {1, 0, 0}},   // yawed right
      {{0, 5, 0}, {90, 0, 0}, {540, 960}, {0, 4.7f, 0}, {0, -1, 0}},  // looking down
      {{0, 5, 0}, {90, 0, 0}, {540, 1920}, {0, 5 - 0.3f, 0.3f * t30}, {0, -0.8660254f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "," << c.screen.y << " from " << c.euler.x << "," << c.euler.y);
    Camera& cam = MakeCamera(c.position, c.euler);
    Ray r = cam.ScreenPointToRay(c.screen);
    ExpectVec(r.origin, c.origin);
    ExpectVec(r.direction, c.direction);
    // Destroying takes effect later, so the Step below clears this camera away before the next
    // case makes its own.
    Destroy(&cam.Node());
    Step();
  }
}

// Keeping the width means scaling the vertical tangent, not the angle, by reference aspect /
// actual aspect: for 9:21 that is 0.577 * 0.5625 / 0.4286 = 0.758.
TEST_F(CameraTest, ScreensNarrowerThanTheReferenceKeepItsWidthAndWidenTheHeight) {
  const float t30 = std::tan(30.0f * Mathf::Deg2Rad);
  struct Case {
    const char* screen;
    float aspect, referenceAspect;
    float tanHalfVertical;  // of the field of view used
  };
  const Case cases[] = {
      {"the reference itself", 9.0f / 16, 9.0f / 16, t30},
      {"wider: a tablet", 3.0f / 4, 9.0f / 16, t30},
      {"narrower: 9:21", 9.0f / 21, 9.0f / 16, t30 * (9.0f / 16) / (9.0f / 21)},
      {"half as wide", 9.0f / 32, 9.0f / 16, 2 * t30},
      {"no reference: height kept", 9.0f / 21, 0, t30},
  };
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    cam.referenceAspect = c.referenceAspect;
    EXPECT_NEAR(std::tan(cam.VerticalFieldOfView(c.aspect) * 0.5f * Mathf::Deg2Rad), c.tanHalfVertical, 1e-5f);
    // Rays to the screen's edges agree with the field of view used.
    Input::Queue().SetScreenSize({1000 * c.aspect, 1000});
    // The queued size reaches the camera with this step; without it the ray would still use the
    // size of the previous case.
    Step();
    // At the middle of the top edge x is 0, so y / z is the tangent of half the vertical field of
    // view.
    Ray top = cam.ViewportPointToRay({0.5f, 1});
    EXPECT_NEAR(top.direction.y / top.direction.z, c.tanHalfVertical, 1e-4f);
  }
  Input::Queue().SetScreenSize({1080, 1920});
}

TEST_F(CameraTest, SquareScreenAndNinetyDegreesReachTheDiagonal) {
  Input::Queue().SetScreenSize({100, 100});
  Step();
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 90);
  EXPECT_FLOAT_EQ(cam.Aspect(), 1.0f);
  ExpectVec(cam.ScreenPointToRay({100, 100}).direction, Vec3{1, 1, 1}.Normalized());
  ExpectVec(cam.ViewportPointToRay({0, 0.5f}).direction, Vec3{-1, 0, 1}.Normalized());
  // At depth 2 a 90 degree view reaches 2 units each way, so this point sits in the top left
  // corner; z returns the depth.
  ExpectVec(cam.WorldToScreenPoint({-2, 2, 2}), {0, 100, 2});
}

TEST_F(CameraTest, WorldToScreenPointInvertsTheScreenRay) {
  Camera& cam = MakeCamera({1, 2, -4}, {20, 30, 0});
  const Vec2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {900, 300}};
  for (Vec2 p : points) {
    Ray r = cam.ScreenPointToRay(p);
    Vec3 world = r.GetPoint(7.0f);
    Vec3 back = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, p.x, 1e-2f);
    EXPECT_NEAR(back.y, p.y, 1e-2f);
    // The 7 units run along the ray from the near plane, so they are not the depth. The expected z
    // is the distance along the camera's forward direction.
    EXPECT_NEAR(back.z, Vec3::Dot(world - cam.Node().Position(), cam.Node().Forward()), 1e-3f);
  }
  Camera& ahead = MakeCamera({0, 0, 0}, {0, 0, 0});
  const float t30 = std::tan(30.0f * Mathf::Deg2Rad);
  ExpectVec(ahead.WorldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-3f);
  ExpectVec(ahead.WorldToScreenPoint({0, 2 * t30, 2}), {540, 1920, 2}, 1e-2f);
  // Viewport coordinates run from 0 to 1, so the left edge at half height is (0, 0.5).
  ExpectVec(ahead.WorldToViewportPoint({-2 * t30 * 0.5625f, 0, 2}), {0, 0.5f, 2});
}

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& off = MakeCamera({}, {});
  // Marked but disabled, so it must lose even to an enabled camera without the mark.
  off.isMain = true;
  off.SetEnabled(false);
  Camera& first = MakeCamera({}, {});
  Camera& second = MakeCamera({}, {});
  EXPECT_EQ(Camera::Main(), &first);
  second.isMain = true;
  EXPECT_EQ(Camera::Main(), &second);
  second.Node().SetActive(false);
  // An inactive node rules out its camera just as disabling does, so the choice falls back to the
  // unmarked one.
  EXPECT_EQ(Camera::Main(scene()), &first);
  // Cameras coming and going between two asks, and another scene asked in between.
  Scene other("other", -1);
  Camera& elsewhere = other.CreateNode("cam").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(other), &elsewhere);
  Destroy(&first.Node());
  // Carries out the pending destruction now, without a whole step.
  scene().FlushDestroys();
  EXPECT_EQ(Camera::Main(scene()), nullptr) << "only the one switched off and the inactive one are left";
  Camera& added = MakeCamera({}, {});
  // An answer remembered from the earlier calls, including the null just above, must not outlive a
  // change in the scene's cameras.
  EXPECT_EQ(Camera::Main(scene()), &added);
  EXPECT_EQ(Camera::Main(other), &elsewhere);
}

}  // namespace
}  // namespace rg::test
