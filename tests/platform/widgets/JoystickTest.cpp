#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Joystick.h"

namespace rg::test {
namespace {

class JoystickTest : public EngineFixture {
 protected:
  JoystickTest() {
    Canvas::SetScreenSize({540, 960});  // half the reference: one pixel is two canvas units
    SceneNode& hud = Node("Hud");
    hud.AddComponent<Canvas>();
    SceneNode& area = Node("Stick", &hud);
    auto& rect = area.AddComponent<RectTransform>();
    rect.sizeDelta = {400, 400};
    rect.SetAnchoredPosition({0, -500});  // centre at canvas (540, 460), screen (270, 230)
    area.AddComponent<Image>();
    stick = &area.AddComponent<Joystick>();
    handle = &Node("Handle", &area);
    stick->handle = handle;
  }
  ~JoystickTest() override { Canvas::SetScreenSize({1080, 1920}); }

  static PointerEventData At(Vec2 screen) {
    PointerEventData e;
    e.position = screen;
    return e;
  }
  Joystick* stick = nullptr;
  SceneNode* handle = nullptr;
};

TEST_F(JoystickTest, TheDirectionPointsFromTheCentreToTheFingerWithinTheUnitCircle) {
  EXPECT_FALSE(stick->IsReleased());  // before the first touch
  struct Case {
    Vec2 screen;
    Vec2 direction;
  };
  const std::vector<Case> cases = {
      {{270, 230}, {0, 0}},
      {{320, 230}, {0.5f, 0}},        // 50 px = 100 canvas units of a 200 reach
      {{270, 180}, {0, -0.5f}},
      {{570, 230}, {1, 0}},           // beyond the rim: clamped to length 1
      {{370, 330}, {0.70710678f, 0.70710678f}},
  };
  stick->OnPointerDown(At(cases[0].screen));
  for (const auto& c : cases) {
    stick->OnDrag(At(c.screen));
    EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-4f);
    EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-4f);
    EXPECT_FALSE(stick->IsReleased());
  }
  EXPECT_NEAR(handle->LocalPosition().x, 141.421f, 1e-2f);

  stick->OnPointerUp(At({370, 330}));
  EXPECT_TRUE(stick->IsReleased());
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  EXPECT_EQ(handle->LocalPosition(), Vec3(0, 0, 0));
  stick->Hold({0, 2});
  EXPECT_FALSE(stick->IsReleased());
  EXPECT_EQ(stick->Direction(), Vec2(0, 1));
}

}  // namespace
}  // namespace rg::test
