#include "ui/InteractButtonView.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/Services.h"
#include "ui/UiTexts.h"

namespace rg::test {
namespace {

using State = GripPointState;
using Look = InteractButtonView::Look;

// What a tap on the interact button does in each state of the gripper, and what the
// button says for it in both languages.
TEST(InteractButtonViewTest, TheCaptionSaysWhatATapDoesInEveryGripperState) {
  struct Case {
    State state;
    bool knifeOut;
    const char* key;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {State::None, false, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::ReadyToGrab, false, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::TryStartGrab, false, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::Grab, false, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::Raise, false, "hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {State::ReadyToRelease, false, "hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {State::Release, false, "hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {State::Release, true, "hud.cut", "РЕЗАТЬ", "CUT"},  // the food on the board holds the release while it is cut
  };
  Services::Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in state " + std::to_string(static_cast<int>(c.state)));
    const std::string_view key = InteractButtonView::KeyFor({c.state, c.knifeOut, false});
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(InteractButtonView::KeyFor({c.state, c.knifeOut, true}), key) << "being armed changes only the face";
    UiTexts::SetForced(UiTexts::Language::Russian);
    ASSERT_NE(UiTexts::Find(key), nullptr);
    EXPECT_EQ(*UiTexts::Find(key), c.russian);
    UiTexts::SetForced(UiTexts::Language::English);
    EXPECT_EQ(*UiTexts::Find(key), c.english);
  }
  UiTexts::SetForced(std::nullopt);
}

TEST(InteractButtonViewTest, TheFaceIsBrightWhenATapWouldActAndDarkWhileHeld) {
  struct Case {
    bool armed;
    bool pressed;
    Look look;
  };
  const Case cases[] = {
      {false, false, Look::Idle},
      {true, false, Look::Armed},
      {false, true, Look::Pressed},
      {true, true, Look::Pressed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InteractButtonView::LookFor({State::ReadyToGrab, false, c.armed}, c.pressed), c.look)
        << "armed " << c.armed << ", pressed " << c.pressed;
}

}  // namespace
}  // namespace rg::test
