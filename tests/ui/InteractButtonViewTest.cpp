#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AllTypes.h"
#include "food/GratedFoodObject.h"
#include "movable/MovableRig.h"
#include "packing/ControllerPaint.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"
#include "platform/render/MeshPaint.h"
#include "platform/services/Services.h"
#include "ui/InteractButtonView.h"
#include "ui/UiTexts.h"

namespace rg::test {
namespace {

using State = GripPointState;
using Look = InteractButtonView::Look;

// What a tap on the interact button does in each state of the gripper, and for each tap a
// carried object's gripper case names, and what the button says for it in both languages.
TEST(InteractButtonViewTest, TheCaptionSaysWhatATapDoesInEverySituation) {
  struct Case {
    State state;
    bool knifeOut;
    std::optional<CarriedTap> carried;
    const char* key;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {State::None, false, {}, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::ReadyToGrab, false, {}, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::TryStartGrab, false, {}, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::Grab, false, {}, "hud.grab", "ВЗЯТЬ", "GRAB"},
      {State::Raise, false, {}, "hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {State::ReadyToRelease, false, {}, "hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {State::Release, false, {}, "hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {State::Release, true, {}, "hud.cut", "РЕЗАТЬ", "CUT"},  // the food on the board holds the release while it is
                                                               // cut
      {State::Raise, false, CarriedTap::Drop, "hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {State::Raise, false, CarriedTap::Grate, "hud.grate", "ТЕРЕТЬ", "GRATE"},          // cheese over the grater
      {State::Raise, false, CarriedTap::PutBack, "hud.putBack", "ВЕРНУТЬ", "PUT BACK"},  // a spray can
      {State::Raise, false, CarriedTap::Tape, "hud.tape", "КЛЕИТЬ", "TAPE"},             // the roll on its way
      {State::ReadyToRelease, false, CarriedTap::Tape, "hud.tape", "КЛЕИТЬ", "TAPE"},    // the roll at the seam
      {State::Release, true, CarriedTap::Grate, "hud.cut", "РЕЗАТЬ", "CUT"},  // the knife's stroke comes first
  };
  Services::Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in state " + std::to_string(static_cast<int>(c.state)));
    const std::string_view key = InteractButtonView::KeyFor({c.state, c.knifeOut, false, c.carried});
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(InteractButtonView::KeyFor({c.state, c.knifeOut, true, c.carried}), key)
        << "being armed changes only the face";
    EXPECT_NE(std::find(InteractButtonView::kCaptionKeys.begin(), InteractButtonView::kCaptionKeys.end(), key),
              InteractButtonView::kCaptionKeys.end())
        << "listed among the captions (the layout test lays each out)";
    UiTexts::SetForced(UiTexts::Language::Russian);
    ASSERT_NE(UiTexts::Find(key), nullptr);
    EXPECT_EQ(*UiTexts::Find(key), c.russian);
    UiTexts::SetForced(UiTexts::Language::English);
    EXPECT_EQ(*UiTexts::Find(key), c.english);
  }
  UiTexts::SetForced(std::nullopt);
}

// The situation read off a real gripper: the gripper cases name the carried object's tap and
// say whether it would act now.
class InteractButtonSituationTest : public MovableRig {
 protected:
  InteractButtonSituationTest() { app::RegisterAllTypes(); }  // the subsystems' gripper cases

  // The gripper holding `object` in `state`.
  void Hold(IMovedObject& object, State state) {
    gripPoint->SetState(State::None);
    gripPoint->ReadyToGrab(&object);
    ASSERT_EQ(gripPoint->CurrentObject(), &object);
    gripPoint->SetState(state);
  }
};

TEST_F(InteractButtonSituationTest, TheCarriedObjectsCaseNamesItsTapAndWhetherItActsNow) {
  MovedObject* cube = MakeObject<MovedObject>("Cube", {0, 3, 0});
  SprayObject* can = MakeObject<SprayObject>("Can", {0, 3, 1});
  ScotchObject* roll = MakeObject<ScotchObject>("Roll", {0, 3, 2});
  GratedFoodObject* cheese = MakeObject<GratedFoodObject>("Cheese", {0, 3, 3});
  struct Case {
    const char* what;
    IMovedObject* object;
    State state;
    const char* key;
    bool armed;
  };
  const Case cases[] = {
      {"a cube carried", cube, State::Raise, "hud.drop", false},
      {"a cube over a place, no tap armed yet", cube, State::ReadyToRelease, "hud.drop", false},
      {"a can held up: a tap puts it back", can, State::Raise, "hud.putBack", true},
      {"a roll carried: a tap puts it back", roll, State::Raise, "hud.putBack", true},
      {"a roll at the seam: a tap tapes", roll, State::ReadyToRelease, "hud.tape", true},
      {"cheese carried to the dish", cheese, State::Raise, "hud.grate", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold(*c.object, c.state);
    if (HasFatalFailure()) return;
    const InteractButtonView::Situation situation = InteractButtonView::Of(*gripPoint);
    EXPECT_EQ(InteractButtonView::KeyFor(situation), c.key);
    EXPECT_EQ(situation.armed, c.armed);
  }
  Hold(*cube, State::ReadyToGrab);
  EXPECT_EQ(InteractButtonView::KeyFor(InteractButtonView::Of(*gripPoint)), "hud.grab")
      << "an object only offered is not carried";

  // Let go, the gripper rests in Release for a moment with empty claws: a tap would grab next.
  Hold(*cube, State::Release);
  Step(1, kDt);
  ASSERT_EQ(gripPoint->CurrentObject(), nullptr);
  ASSERT_EQ(gripPoint->state(), State::Release);
  EXPECT_EQ(InteractButtonView::KeyFor(InteractButtonView::Of(*gripPoint)), "hud.grab");
}

// A tap with a can held up lets it go where the gripper is and the can glides back to its
// place; painting stops, so the can does not streak the box on its way home.
TEST_F(InteractButtonSituationTest, ATapWithACanHeldUpPutsItBack) {
  auto painter = Detached("Paint");
  painter->AddComponent<MeshPaintSphere>();
  painter->AddComponent<MeshPaintRay>();
  ControllerPaint* paint = &painter->AddComponent<ControllerPaint>();
  Wake(scene(), std::move(painter));
  SprayObject* can = MakeObject<SprayObject>("Can", {0, 1, 0.3f});
  const Vec3 place = can->TransformStart()->Position();
  Hold(*can, State::Grab);
  StepSeconds(0.4f, kDt);  // the claw closes and the can is raised
  ASSERT_EQ(gripPoint->state(), State::Raise);
  ASSERT_TRUE(paint->isPaint());
  can->Node().SetPosition(place + Vec3{0.5f, 0, 0});  // carried away from its place

  can->Interact();
  Step(1, kDt);
  EXPECT_NE(gripPoint->state(), State::Raise);
  EXPECT_EQ(gripPoint->CurrentObject(), nullptr) << "let go";
  EXPECT_FALSE(paint->isPaint());
  StepSeconds(0.6f, kDt);
  EXPECT_LT(Vec3::Distance(can->Node().Position(), place), 1e-3f) << "back at its place";
  EXPECT_EQ(gripPoint->state(), State::None);

  can->Interact();  // a stale tap of the last hold does nothing to a later one
  Hold(*can, State::Raise);
  can->Interact();
  EXPECT_EQ(gripPoint->state(), State::Raise) << "nothing armed until the can is raised again";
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
    EXPECT_EQ(InteractButtonView::LookFor({State::ReadyToGrab, false, c.armed, {}}, c.pressed), c.look)
        << "armed " << c.armed << ", pressed " << c.pressed;
}

}  // namespace
}  // namespace rg::test
