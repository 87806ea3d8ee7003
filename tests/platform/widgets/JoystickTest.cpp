#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Joystick.h"

namespace rg::test {
namespace {

class JoystickTest : public SceneFixture {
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
      {{320, 230}, {0.5f, 0}},  // 50 px = 100 canvas units of a 200 reach
      {{270, 180}, {0, -0.5f}},
      {{570, 230}, {1, 0}},  // beyond the rim: clamped to length 1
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

// The HUD's floating stick: the lower-left quarter of the screen takes the thumb, and the
// ring (380 across, resting with its centre at canvas (260, 330)) comes to where it lands.
class FloatingJoystickTest : public SceneFixture {
 protected:
  FloatingJoystickTest() {
    Canvas::SetScreenSize({540, 960});  // half the reference: one pixel is two canvas units
    SceneNode& hud = Node("Hud");
    hud.AddComponent<Canvas>();
    SceneNode& area = Node("Stick", &hud);
    auto& areaRect = area.AddComponent<RectTransform>();
    areaRect.anchorMin = {0, 0};
    areaRect.anchorMax = {0.5f, 0};
    areaRect.pivot = {0, 0};
    areaRect.sizeDelta = {0, 760};  // canvas x 0..540, y 0..760
    areaRect.SetAnchoredPosition({0, 0});
    area.AddComponent<Image>().color = Rgba::Clear();
    stick = &area.AddComponent<Joystick>();
    ring = &Node("Ring", &area);
    auto& ringRect = ring->AddComponent<RectTransform>();
    ringRect.anchorMin = ringRect.anchorMax = {0, 0};
    ringRect.sizeDelta = {380, 380};
    ringRect.anchoredPosition = {260, 330};
    ringRect.SetAnchoredPosition(ringRect.anchoredPosition);
    ring->AddComponent<Image>().raycastTarget = false;
    handle = &Node("Knob", ring);
    handle->AddComponent<RectTransform>().sizeDelta = {170, 170};
    stick->ring = ring;
    stick->handle = handle;
    stick->handleRange = 0.8f;  // full tilt 152 canvas units from the ring's centre
    Step();
  }

  static PointerEventData At(Vec2 canvas, int finger = 0) {
    PointerEventData e;
    e.pointerId = finger;
    e.position = canvas * 0.5f;  // to screen pixels
    return e;
  }
  Vec2 RingCentre() const { return ring->GetComponent<RectTransform>()->WorldRect().Center(); }
  Vec2 Knob() const { return {handle->LocalPosition().x, handle->LocalPosition().y}; }

  Joystick* stick = nullptr;
  SceneNode* ring = nullptr;
  SceneNode* handle = nullptr;
};

TEST_F(FloatingJoystickTest, TakesOnlyTheThumbsThatLandInTheLowerLeftArea) {
  EventSystem& events = scene().System<EventSystem>();
  struct Case {
    const char* name;
    Vec2 canvas;
    bool takes;
  };
  const Case cases[] = {
      {"the ring's rest", {260, 330}, true},   {"far from the ring, still low left", {480, 700}, true},
      {"the lower left corner", {5, 5}, true}, {"right of the area", {560, 300}, false},
      {"above the area", {200, 780}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EventSystem::Hit hit = events.Raycast(c.canvas * 0.5f);
    EXPECT_EQ(hit.node == &stick->Node(), c.takes);
  }
}

TEST_F(FloatingJoystickTest, TheRingComesToTheThumbInsideTheAreaAndGoesBackOnRelease) {
  struct Case {
    const char* name;
    Vec2 press;
    Vec2 ringCentre;  // kept 190 (the ring's radius) inside the area's edges
  };
  const Case cases[] = {
      {"mid area", {300, 400}, {300, 400}},
      {"near the lower left corner", {40, 60}, {190, 190}},
      {"near the top right of the area", {530, 750}, {350, 570}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stick->OnPointerDown(At(c.press));
    EXPECT_FALSE(stick->IsReleased());
    EXPECT_NEAR(RingCentre().x, c.ringCentre.x, 1e-3f);
    EXPECT_NEAR(RingCentre().y, c.ringCentre.y, 1e-3f);
    // Where the thumb lands is the centre unless the ring had to stay inside the area.
    const Vec2 offset = (c.press - c.ringCentre) / 152.0f;
    const Vec2 expected = offset.SqrMagnitude() > 1 ? offset.Normalized() : offset;
    EXPECT_NEAR(stick->Direction().x, expected.x, 1e-4f);
    EXPECT_NEAR(stick->Direction().y, expected.y, 1e-4f);

    stick->OnPointerUp(At(c.press));
    EXPECT_TRUE(stick->IsReleased());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_NEAR(RingCentre().x, 260, 1e-3f);
    EXPECT_NEAR(RingCentre().y, 330, 1e-3f);
    EXPECT_EQ(Knob(), Vec2(0, 0));
  }
}

TEST_F(FloatingJoystickTest, TheKnobFollowsTheThumbWithinTheRing) {
  stick->OnPointerDown(At({300, 400}));
  struct Case {
    Vec2 drag;  // canvas units from the ring's centre
    Vec2 direction;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{76, 0}, {0.5f, 0}},
      {{0, -114}, {0, -0.75f}},
      {{400, 0}, {1, 0}},  // beyond the rim: held at it
      {{-300, 300}, {-0.70710678f, 0.70710678f}},
  };
  for (const Case& c : cases) {
    stick->OnDrag(At(Vec2{300, 400} + c.drag));
    EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-4f);
    EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-4f);
    EXPECT_NEAR(Knob().x, c.direction.x * 152, 1e-2f);
    EXPECT_NEAR(Knob().y, c.direction.y * 152, 1e-2f);
    EXPECT_NEAR(RingCentre().x, 300, 1e-3f);  // the ring stays where the thumb landed
  }

  // A second finger neither moves the ring nor steers, nor lets go for the first.
  stick->OnPointerDown(At({100, 100}, 1));
  stick->OnDrag(At({100, 100}, 1));
  stick->OnPointerUp(At({100, 100}, 1));
  EXPECT_NEAR(RingCentre().x, 300, 1e-3f);
  EXPECT_NEAR(stick->Direction().x, -0.70710678f, 1e-4f);
  EXPECT_FALSE(stick->IsReleased());

  // The keyboard and the bot hold the stick where the ring rests.
  stick->OnPointerUp(At({0, 700}));
  stick->Hold({0, 1});
  EXPECT_NEAR(RingCentre().x, 260, 1e-3f);
  EXPECT_NEAR(Knob().y, 152, 1e-2f);
}

}  // namespace
}  // namespace rg::test
