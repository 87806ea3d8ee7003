/*
 * Checks rich text parsing, canvas layout and hit tests, and the calls that buttons and event
 * triggers make. Layout and hit tests build widgets under a canvas, step the scene and then read
 * rectangles or raycast results. They start with a 1080 x 1920 screen equal to the canvas size, so
 * screen and canvas coordinates agree until a test changes the screen. The click and trigger tests
 * call the handlers directly instead of going through the input queue.
 */
#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace rg::test {
namespace {

TEST(TextTest, RichTextSplitsIntoStyledRunsAndLeavesUnknownTagsAlone) {
  const Rgba white = Rgba::White();
  const Rgba red{1, 0, 0, 1};
  // The hex colour #008080 is 0, 128, 128 in decimal, and each part is divided by 255.
  const Rgba teal{0, 128 / 255.0f, 128 / 255.0f, 1};
  struct Case {
    std::string text;
    bool richText;
    std::vector<TextRun> runs;
  };
  // A run holds text, colour and bold. Tags nest: c is both red and bold, and d is white again
  // once both are closed. What is not understood stays as text: the i tag, a closing b with
  // nothing open, an unknown colour name. Empty text gives no runs rather than one empty run.
  const std::vector<Case> cases = {
      {"Coins 120", true, {{"Coins 120", white, false}}},
      {"<b>Level</b> 2", true, {{"Level", white, true}, {" 2", white, false}}},
      {"a<color=red>b<b>c</b></color>d",
       true,
       {{"a", white, false}, {"b", red, false}, {"c", red, true}, {"d", white, false}}},
      {"<color=#008080>x</color>", true, {{"x", teal, false}}},
      {"1 < 2 <i>y</i> </b>", true, {{"1 < 2 <i>y</i> </b>", white, false}}},
      {"<color=nope>z", true, {{"<color=nope>z", white, false}}},
      {"<b>raw</b>", false, {{"<b>raw</b>", white, false}}},
      {"", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SceneNode node;
    Text& label = node.AddComponent<Text>();
    label.richText = c.richText;
    label.SetText(c.text);
    EXPECT_EQ(label.Runs(), c.runs);
  }
}

class CanvasTest : public SceneFixture {
 protected:
  /// A widget of `size` whose centre sits at `center` on a centred anchor.
  template <class G = Image>
  G& Widget(SceneNode& parent, const std::string& name, Vec2 center, Vec2 size) {
    // The centre is an offset from the middle of the parent: on a 1080 x 1920 canvas, (100, 0)
    // puts the widget at (640, 960).
    SceneNode& n = Node(name, &parent);
    auto& rect = n.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(center);
    return n.AddComponent<G>();
  }
};

TEST_F(CanvasTest, HitTestsFindTheTopmostActiveTargetOfTheTopmostCanvas) {
  SceneNode& hud = Node("Hud");
  hud.AddComponent<Canvas>();
  // Covers 340..740 by 760..1160, so Front, the label, the hidden widget and Popup all lie over
  // it, and a miss on one of them falls through to Back.
  Image& back = Widget(hud, "Back", {0, 0}, {400, 400});  // canvas centre: (540, 960)
  Image& front = Widget(hud, "Front", {100, 0}, {100, 100});
  Text& label = Widget<Text>(hud, "Label", {-100, 0}, {100, 100});
  Image& hidden = Widget(hud, "Hidden", {0, 150}, {100, 100});
  Widget(hud, "Round", {300, 300}, {100, 100}).shape = ImageShape::Ellipse;  // centre (840, 1260)
  hidden.Node().SetActive(false);

  SceneNode& overlay = Node("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  Widget(overlay, "Popup", {0, -150}, {100, 100});
  Step();

  EventSystem& events = scene().System<EventSystem>();
  struct Case {
    Vec2 screen;
    const char* hit;  // null: nothing
  };
  // The circle has radius 50: x 884 is 44 from its centre, so inside. (885, 1305) is 45 off both
  // ways, about 63.6 away, so outside though still within the rectangle.
  const std::vector<Case> cases = {
      {{640, 960}, "Front"},                                                   // above Back
      {{440, 960}, "Back"},                                                    // the label takes no pointer events
      {{540, 1110}, "Back"},                                                   // the hidden widget is off
      {{540, 810}, "Popup"},                                                   // the overlay canvas lies on top
      {{100, 100}, nullptr},  {{840, 1260}, "Round"}, {{884, 1260}, "Round"},  // just inside the circle's rim
      {{885, 1305}, nullptr},  // the rectangle's corner lies outside the circle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hit ? c.hit : "nothing");
    EventSystem::Hit hit = events.Raycast(c.screen);
    if (!c.hit)
      EXPECT_EQ(hit.node, nullptr);
    else
      EXPECT_EQ(hit.node ? hit.node->Name() : "nothing", c.hit);
  }
  // The same point gave Back above; once the label takes pointer events it wins, being the later
  // sibling.
  label.raycastTarget = true;
  EXPECT_EQ(events.Raycast({440, 960}).node, &label.Node());
  (void)back;
  (void)front;
}

TEST_F(CanvasTest, AnchoredWidgetsKeepTheirPlaceWhenTheScreenChangesShape) {
  SceneNode& hud = Node("Hud");
  Canvas& canvas = hud.AddComponent<Canvas>();
  SceneNode& corner = Node("Corner", &hud);
  auto& rect = corner.AddComponent<RectTransform>();
  // Anchor and pivot are both the top-right corner, so the offset runs from the canvas corner to
  // the widget's own: 1080 - 20 = 1060 and 1920 - 30 = 1890.
  rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};  // top-right
  rect.sizeDelta = {200, 100};
  rect.SetAnchoredPosition({-20, -30});
  Step();
  EXPECT_EQ(rect.WorldRect().max, Vec2(1060, 1890));

  // A wider screen: the canvas keeps its height and widens, the corner widget follows.
  Canvas::SetScreenSize({1440, 1920});
  Step();
  EXPECT_EQ(canvas.Size(), Vec2(1440, 1920));
  // The right edge moves with the canvas, 1440 - 20 = 1420, while the anchored offset stays as it
  // was set.
  EXPECT_EQ(rect.WorldRect().max, Vec2(1420, 1890));
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(-20, -30));
  // Half the pixels: the canvas keeps the reference size and scales.
  Canvas::SetScreenSize({540, 960});
  Step();
  // 540 pixels over 1080 canvas units.
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_EQ(canvas.Size(), Vec2(1080, 1920));
}

/// A target of level-data calls.
class Counter : public Component {
 public:
  void Bump() { ++count; }
  int count = 0;
};

TEST_F(CanvasTest, ButtonsAndEventTriggersRunTheirCallsAndCallbacksInOrder) {
  // The button's calls name their method by text, so Bump has to be registered for its class
  // before the click looks it up.
  UiMethods::Register<Counter>("Bump", &Counter::Bump);
  Counter& counter = Node("Counter").AddComponent<Counter>();
  SceneNode& hud = Node("Hud");
  hud.AddComponent<Canvas>();
  Button& button = Widget<Button>(hud, "Button", {0, 0}, {100, 100});
  button.Node().AddComponent<Image>();
  std::vector<std::string> journal;
  // "Missing" is not registered; the click must get past it and still run onClick. That callback
  // reads the count, so "click 1" shows that the named calls ran first.
  button.onClickCalls = {{&counter, "Bump"}, {&counter, "Missing"}};
  button.onClick += [&] { journal.push_back("click " + std::to_string(counter.count)); };

  EventTrigger& trigger = button.Node().AddComponent<EventTrigger>();
  EventTriggerEntry down;
  down.eventID = EventTriggerType::PointerDown;
  down.callback += [&](const PointerEventData&) { journal.push_back("old down"); };
  trigger.triggers = {down};
  // Replacing the list drops the old entries.
  EventTriggerEntry up, press;
  up.eventID = EventTriggerType::PointerUp;
  up.callback += [&](const PointerEventData&) { journal.push_back("up"); };
  press.eventID = EventTriggerType::PointerDown;
  press.callback += [&](const PointerEventData&) { journal.push_back("down"); };
  trigger.triggers = {up, press};

  PointerEventData e;
  trigger.OnPointerDown(e);
  trigger.OnPointerUp(e);
  button.OnPointerClick(e);
  // Neither a button that is not interactable nor one on an inactive node may act: the journal
  // gains no line and the count stays 1.
  button.interactable = false;
  button.Click();
  button.interactable = true;
  button.Node().SetActive(false);
  button.Click();
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "click 1"}));
  EXPECT_EQ(counter.count, 1);
}

// Every click of a scene's buttons is told to that scene's listeners after the button's own
// callbacks; a click that does nothing, or a button of another scene, is not.
TEST_F(CanvasTest, EachSceneHearsTheClicksOfItsOwnButtons) {
  // A second scene beside the fixture's, to show that a listener on one does not hear the buttons
  // of the other.
  Scene other("Other");
  Button& ours = Node("Ours").AddComponent<Button>();
  Button& theirs = other.CreateNode("Theirs").AddComponent<Button>();
  std::vector<std::string> journal;
  ours.onClick += [&] { journal.push_back("ours"); };
  Button::AnyClickIn(scene()) += [&](Button& b) { journal.push_back("heard " + b.Node().Name()); };
  Button::AnyClickIn(other) += [&](Button& b) { journal.push_back("other heard " + b.Node().Name()); };

  ours.Click();
  theirs.Click();
  // The click after this must add nothing, neither the button's own line nor the scene's.
  ours.interactable = false;
  ours.Click();
  EXPECT_EQ(journal, (std::vector<std::string>{"ours", "heard Ours", "other heard Theirs"}));
}

}  // namespace
}  // namespace rg::test
