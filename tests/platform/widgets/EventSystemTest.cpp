/*
 * Feeds pointer presses, moves and releases into the input queue, steps the scene and checks which
 * nodes the event system calls, and in what order. Nodes carry a PointerLog that writes each call
 * into the running fixture's journal. One fixture fakes both kinds of target, rectangles for the
 * UI and a left or right answer for the world; the other casts the camera ray at box colliders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "fixtures/Recorder.h"
#include "fixtures/SceneFixture.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/widgets/EventSystem.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes every pointer event it gets as "<node>.<Event>" (drags with their delta).
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IDragHandler,
                   public IPointerClickHandler {
 public:
  // AddComponent is given no arguments here, so the journal is reached through a static. The
  // fixture sets it before events flow and resets it at its end, or it would point into a
  // destroyed fixture.
  static inline Journal* journal = nullptr;
  void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
  void OnDrag(const PointerEventData& e) override {
    // A stream writes the float 10 as 10, where std::to_string would give 10.000000.
    std::ostringstream s;
    s << "Drag(" << e.delta.x << "," << e.delta.y << ")";
    Note(s.str(), e);
  }

 private:
  void Note(const std::string& what, const PointerEventData& e) {
    // Pointer 0 gets no suffix: its press on right reads right.Down, that of pointer 1
    // right.Down#1.
    journal->calls.push_back(Node().Name() + "." + what + (e.pointerId ? "#" + std::to_string(e.pointerId) : ""));
  }
};

// A UI layer of screen rectangles, each standing for a widget node.
class FakeCanvas : public Component, public IUiRaycaster {
 public:
  struct Widget {
    Vec2 min, max;
    Ref<SceneNode> node;
  };
  std::vector<Widget> widgets;
  int order = 0;

  // Registered on enable and taken off on disable, so the event system holds no canvas that is
  // switched off.
  void OnEnable() override { GetScene()->System<EventSystem>().AddUiRaycaster(RefAs<IUiRaycaster>(this)); }
  void OnDisable() override { GetScene()->System<EventSystem>().RemoveUiRaycaster(this); }
  SceneNode* RaycastUi(Vec2 p) override {
    for (auto& w : widgets)
      if (p.x >= w.min.x && p.x <= w.max.x && p.y >= w.min.y && p.y <= w.max.y) return w.node.get();
    return nullptr;
  }
  int SortOrder() const override { return order; }
};

// Screen 1080 x 1920; the camera at the origin looks along +z. The 3D stand-in hits `left`
// or `right` by the side the ray leaves toward; a UI button covers (0..200, 0..200).
class EventSystemTest : public SceneFixture {
 protected:
  EventSystemTest() {
    PointerLog::journal = &journal;
    Node("camera").AddComponent<Camera>();
    left.AddComponent<PointerLog>();
    right.AddComponent<PointerLog>();
    button.AddComponent<PointerLog>();
    auto& canvas = Node("canvas").AddComponent<FakeCanvas>();
    canvas.widgets.push_back({{0, 0}, {200, 200}, &button});
    // This reports a hit for any ray, so with a camera a press off the UI lands on one of the two
    // nodes: left of the middle, x below 540, gives left, the rest right.
    events().SetWorldRaycast([this](Scene&, const Ray& ray, float, WorldHit& hit) {
      hit.node = ray.direction.x < 0 ? &left : &right;
      hit.point = ray.GetPoint(10);
      return true;
    });
  }
  ~EventSystemTest() override { PointerLog::journal = nullptr; }

  EventSystem& events() { return scene().System<EventSystem>(); }
  InputQueue& q() { return Input::Queue(); }

  Journal journal;
  SceneNode& left = Node("left");
  SceneNode& right = Node("right");
  SceneNode& button = Node("button");
};

TEST_F(EventSystemTest, PressGoesToTheTopmostUiWidgetElseTheWorldHit) {
  SceneNode& overlay = Node("overlay");
  overlay.AddComponent<PointerLog>();
  SceneNode& popup = Node("popup");
  popup.AddComponent<PointerLog>();
  auto& top = Node("topCanvas").AddComponent<FakeCanvas>();
  top.order = 5;
  top.widgets.push_back({{100, 100}, {300, 300}, &popup});
  auto& later = Node("laterCanvas").AddComponent<FakeCanvas>();  // same order as the first: added later, on top
  later.widgets.push_back({{150, 0}, {400, 50}, &overlay});

  struct Case {
    Vec2 point;
    const char* expected;
  };
  // The point (150, 150) lies in both button and popup, and (180, 20) in both button and overlay,
  // so these two cases test the ranking of canvases.
  const Case cases[] = {
      {{50, 50}, "button.Down"},                                // UI over the left half of the world
      {{900, 1500}, "right.Down"},                              // no UI there: the camera ray
      {{300, 1500}, "left.Down"},  {{150, 150}, "popup.Down"},  // higher order wins over the button
      {{180, 20}, "overlay.Down"},                              // equal order: the later canvas wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    journal.Clear();
    q().PressPointer(0, c.point);
    Step();
    EXPECT_THAT(journal.calls, ElementsAre(c.expected));
    // Lets go so that the next case starts without a held pointer; the calls this adds are dropped
    // by the Clear above.
    q().ReleasePointer(0, c.point);
    Step(2);
  }
}

TEST_F(EventSystemTest, DragAndReleaseGoToThePressedNodeAndClickOnlyOverIt) {
  q().PressPointer(0, {300, 900});  // left
  Step();
  EXPECT_EQ(events().PressTarget(0), &left);
  q().MovePointer(0, {310, 905});
  Step();
  Step();                          // no movement: no drag
  q().MovePointer(0, {900, 905});  // now over `right`
  Step();
  q().ReleasePointer(0, {900, 905});
  Step();
  // Deltas count from the last position: 300 to 310 gives 10, 310 to 900 gives 590. The pressed
  // node keeps the drag even over right, and a release there gives Up without Click.
  EXPECT_THAT(journal.calls, ElementsAre("left.Down", "left.Drag(10,5)", "left.Drag(590,0)", "left.Up"));
  EXPECT_EQ(events().PressTarget(0), nullptr);

  journal.Clear();
  // All three are queued before a frame runs and must still arrive in order. A drag does not cost
  // the click as long as the release is over the pressed node.
  q().PressPointer(0, {300, 900});
  q().MovePointer(0, {320, 900});
  q().ReleasePointer(0, {320, 900});  // still over `left`
  Step(3);
  EXPECT_THAT(journal.calls, ElementsAre("left.Down", "left.Drag(20,0)", "left.Up", "left.Click"));
}

TEST_F(EventSystemTest, EachTouchKeepsItsOwnPressTarget) {
  q().PressPointer(0, {50, 50});    // button
  q().PressPointer(1, {900, 900});  // right
  Step();
  q().MovePointer(0, {60, 50});
  q().MovePointer(1, {880, 900});
  Step();
  // Touch 1 ends first; touch 0 must keep button as its target and still get its own Up and Click.
  q().ReleasePointer(1, {880, 900});
  Step();
  q().ReleasePointer(0, {60, 50});
  Step();
  EXPECT_THAT(journal.calls, ElementsAre("button.Down", "right.Down#1", "button.Drag(10,0)", "right.Drag(-20,0)#1",
                                         "right.Up#1", "right.Click#1", "button.Up", "button.Click"));
}

TEST_F(EventSystemTest, HitWithoutHandlersGoesToTheNearestAncestorThatHasOne) {
  // This node has no PointerLog, so the search goes up to its parent, right. Once that handler is
  // disabled below, none is left and the press has no target.
  SceneNode& part = Node("part", &right);
  events().SetWorldRaycast([&](Scene&, const Ray&, float, WorldHit& hit) {
    hit.node = &part;
    return true;
  });
  q().PressPointer(0, {900, 900});
  q().ReleasePointer(0, {900, 900});
  Step(2);
  EXPECT_THAT(journal.calls, ElementsAre("right.Down", "right.Up", "right.Click"));

  journal.Clear();
  right.GetComponent<PointerLog>()->SetEnabled(false);  // disabled handlers take nothing
  q().PressPointer(0, {900, 900});
  Step();
  EXPECT_THAT(journal.calls, IsEmpty());
  EXPECT_EQ(events().PressTarget(0), nullptr);
}

TEST_F(EventSystemTest, WithoutACameraOnlyTheUiIsHit) {
  Destroy(scene().Find("camera"));
  Step();
  q().PressPointer(0, {900, 900});
  q().PressPointer(1, {50, 50});
  Step();
  EXPECT_THAT(journal.calls, ElementsAre("button.Down#1"));
}

// The real 3D hit test: the camera ray against the physics world's colliders.
class EventSystemPhysicsTest : public SceneFixture {
 protected:
  EventSystemPhysicsTest() { PointerLog::journal = &journal; }
  ~EventSystemPhysicsTest() override { PointerLog::journal = nullptr; }
  Journal journal;
};

TEST_F(EventSystemPhysicsTest, TheNearestColliderThatTakesPointerEventsGetsThePress) {
  Node("camera").AddComponent<Camera>();
  SceneNode& blocker = Node("blocker");  // in front, but takes no pointer events
  // The ray through the screen centre runs along +z and meets this box first. With no handler to
  // take the press, the box must not block it from the stick behind, at z 6.
  blocker.SetPosition({0, 0, 3});
  blocker.AddComponent<BoxCollider>();
  SceneNode& stick = Node("stick");
  stick.SetPosition({0, 0, 6});
  stick.AddComponent<BoxCollider>();
  stick.AddComponent<PointerLog>();
  SceneNode& aside = Node("aside");  // off the ray
  aside.SetPosition({4, 0, 6});
  aside.AddComponent<BoxCollider>();
  aside.AddComponent<PointerLog>();

  // Two handlers on one node both get the press: PointerLog notes it and Probe keeps the hit
  // point. A unit box centred at z 6 has its near face at 6 - 0.5 = 5.5.
  struct Probe : Component, IPointerDownHandler {
    Vec3 point;
    void OnPointerDown(const PointerEventData& e) override { point = e.worldPosition; }
  };
  Probe& probe = stick.AddComponent<Probe>();
  Input::Queue().PressPointer(0, {540, 960});
  Step();
  EXPECT_THAT(journal.calls, ElementsAre("stick.Down"));
  EXPECT_NEAR(probe.point.z, 5.5f, 1e-3f);  // the stick's near face
}

}  // namespace
}  // namespace rg::test
