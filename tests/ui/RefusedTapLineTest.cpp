#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"
#include "ui/RefusedTapLine.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using State = GripPointState;
using Stage = ControllerScene::Stage;
using Situation = InteractButtonView::Situation;

Situation At(State state, bool armed = false, bool knifeOut = false) {
  Situation s;
  s.state = state;
  s.armed = armed;
  s.knifeOut = knifeOut;
  return s;
}

TEST(RefusedTapLineTest, SaysWhyOnlyForATapThatCannotAct) {
  struct Case {
    Situation situation;
    Stage stage;
    std::string_view key;
    bool rollWantsPaint = false;
  };
  const Case cases[] = {
      {At(State::None), Stage::FillingBox, "why.nothingInReach"},
      {At(State::None), Stage::FryPizza, "why.flame"},
      {At(State::ReadyToGrab), Stage::PutCutlet, "why.holdOn"},
      {At(State::Raise), Stage::FillingBox, "why.toBox"},
      {At(State::Raise), Stage::PlaceTomatoOnBoard, "why.toBoard"},
      {At(State::Raise), Stage::PutTopBunOnPlate, "why.toPlate"},
      {At(State::Raise), Stage::ClosingBox, "why.foldWing"},
      {At(State::Raise), Stage::PaintingBox, "why.toSeam"},
      // The tape roll over a box not painted enough: the tap puts it back instead of taping.
      {At(State::ReadyToRelease, true), Stage::PaintingBox, "why.paintFirst", true},
      {At(State::Raise, true), Stage::PaintingBox, "why.paintFirst", true},
      // A tap that acts, a grab or a release under way, the knife's strokes, no level yet or
      // a finished one: nothing to say.
      {At(State::ReadyToGrab, true), Stage::PutCutlet, ""},
      {At(State::Raise, true), Stage::FillingBox, ""},
      {At(State::Grab), Stage::FillingBox, ""},
      {At(State::ReadyToRelease), Stage::PutCutlet, ""},
      {At(State::None, false, true), Stage::SliceTomato, ""},
      {At(State::None), Stage::None, ""},
      {At(State::Raise), Stage::Finish, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ControllerScene::StageName(c.stage));
    EXPECT_EQ(RefusedTapLine::ReasonKey(c.situation, c.stage, c.rollWantsPaint), c.key);
  }
}

// On the first level, a tap far from every item says so, in a line that fades; a tap
// that takes an item says nothing.
TEST(RefusedTapLineTest, ATapWithNothingInReachSaysSoOnTheShippedLevel) {
  const TempDir dir;
  dir.Write("tap.json", R"([{"t": 1.0, "tap": "interact"}])");
  const ProgramResult refused =
      RunRobogrip("run --level 0 --lang en --frames 90 --input " + ShellQuote((dir.Path() / "tap.json").string()));
  ASSERT_EQ(refused.exit, 0) << refused.output;
  EXPECT_EQ(CountLines(refused.output, "why: Nothing in reach"), 1) << refused.output;

  const ProgramResult played = AutoplaySeed(std::string(ROBOGRIP_SOURCE_DIR) + "/content/levels/packing1.json", 1);
  ASSERT_EQ(played.exit, 0) << played.output;
  EXPECT_THAT(played.output, Not(HasSubstr("why: ")));
}

}  // namespace
}  // namespace rg::test
