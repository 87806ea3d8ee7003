#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramRunner.h"
#include "fixtures/EngineFixture.h"
#include "platform/widgets/Text.h"
#include "ui/TextTask.h"
#include "ui/UiTexts.h"
#include "ui/UiTypes.h"

namespace rg::test {
namespace {

using Stage = ControllerScene::Stage;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A task panel with its label and the progress line under it, speaking English.
class TaskProgressTest : public EngineFixture {
 protected:
  TaskProgressTest() {
    RegisterUiTypes();
    UiTexts::SetForced(UiTexts::Language::English);
    panel = &Node("TaskPanel");
    SceneNode& label = Node("Label", panel);
    taskText = &label.AddComponent<Text>();
    progressPanel = &Node("Progress", panel);
    progressText = &Node("ProgressLabel", progressPanel).AddComponent<Text>();
    task = &label.AddComponent<TextTask>();
    task->progressText = progressText;
    task->progressPanel = progressPanel;
    Step();
  }
  ~TaskProgressTest() override { UiTexts::SetForced(std::nullopt); }

  // Enters `stage` and lets its text come in.
  void Enter(Stage stage) {
    task->OnChangeStateLevel(stage);
    StepSeconds(TextTask::kTextDelay + 0.1f);
  }
  std::string Shown() const { return progressPanel->ActiveSelf() ? progressText->GetText() : ""; }

  SceneNode* panel = nullptr;
  SceneNode* progressPanel = nullptr;
  Text* taskText = nullptr;
  Text* progressText = nullptr;
  TextTask* task = nullptr;
};

TEST_F(TaskProgressTest, EachCountShowsOnlyWhileItsStageIsPlayed) {
  // The box reports its count as the filling begins, before the label hears of the stage.
  task->OnPackObjectCompleted(0, 4);
  EXPECT_EQ(Shown(), "");
  Enter(Stage::FillingBox);
  EXPECT_EQ(Shown(), "Items 0/4");
  task->OnPackObjectCompleted(2, 4);
  EXPECT_EQ(Shown(), "Items 2/4");
  // In a level with soft balls they show beside the items, never more than are wanted.
  task->OnSoftBallsPacked(5, 2);
  EXPECT_EQ(Shown(), "Items 2/4  Balls 2/2");
  // Counts of other stages wait for theirs.
  task->OnWingsClosed(1, 4);
  task->OnFoodProgress(Stage::SliceTomato, 3, 4);
  EXPECT_EQ(Shown(), "Items 2/4  Balls 2/2");

  Enter(Stage::SliceTomato);
  EXPECT_EQ(Shown(), "Cuts 3/4");
  // A stage without a count shows no line; nor does one whose count has no steps.
  Enter(Stage::PutCutlet);
  EXPECT_EQ(Shown(), "");
  task->OnFoodProgress(Stage::FryCutlet, 0, 0);
  Enter(Stage::FryCutlet);
  EXPECT_EQ(Shown(), "");
  task->OnFoodProgress(Stage::FryCutlet, 3, 10);
  EXPECT_EQ(Shown(), "Done 30%");
}

TEST_F(TaskProgressTest, APaintedBoxTurnsThePaintingIntoTapingAndFinishHidesThePanel) {
  Enter(Stage::PaintingBox);
  EXPECT_EQ(taskText->GetText(), "Paint the box");
  task->OnBoxPainted(0.0f, 0.4f);
  EXPECT_EQ(Shown(), "Painted 0%");
  // A share of what taping wants, never 100 before it is all there.
  task->OnBoxPainted(0.399f, 0.4f);
  EXPECT_EQ(Shown(), "Painted 99%");
  task->OnBoxPainted(0.41f, 0.4f);
  EXPECT_EQ(Shown(), "Painted 100%");
  StepSeconds(TextTask::kTextDelay + 0.1f);
  EXPECT_EQ(taskText->GetText(), "Tape the box");
  EXPECT_EQ(Shown(), "");
  // More paint does not start the taping text again.
  task->OnBoxPainted(0.6f, 0.4f);
  StepSeconds(TextTask::kTextDelay + 0.1f);
  EXPECT_EQ(taskText->GetText(), "Tape the box");

  Enter(Stage::Finish);
  EXPECT_FALSE(panel->ActiveSelf());
}

// The progress lines a run printed, in order.
std::vector<std::string> ProgressLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("progress: ", 0) == 0) lines.push_back(line.substr(10));
  return lines;
}

const std::string kContent = std::string(ROBOGRIP_SOURCE_DIR) + "/content/levels/";

// The lines of `lines` that begin with `prefix`.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// The shipped packing level counts what the player does, through to the box taped.
TEST(TaskProgressLevelTest, ThePaintedPackingLevelCountsItemsSoftBallsWingsAndPaint) {
  const ProgramResult played = AutoplaySeed(kContent + "packing2.json", 1, " --lang en");
  ASSERT_EQ(played.exit, 0) << played.output;
  const std::vector<std::string> lines = ProgressLines(played.output);
  // The bot packs the items first, then shakes out the bag: the balls bounce in and out.
  const std::vector<std::string> filling = Starting(lines, "Items ");
  ASSERT_GE(filling.size(), 5u) << played.output;
  EXPECT_THAT(
      std::vector<std::string>(filling.begin(), filling.begin() + 4),
      ElementsAre("Items 0/3  Balls 0/2", "Items 1/3  Balls 0/2", "Items 2/3  Balls 0/2", "Items 3/3  Balls 0/2"));
  EXPECT_EQ(filling.back(), "Items 3/3  Balls 2/2");
  EXPECT_THAT(Starting(lines, "Wings "), ElementsAre("Wings 0/4", "Wings 1/4", "Wings 2/4", "Wings 3/4", "Wings 4/4"));
  const std::vector<std::string> painted = Starting(lines, "Painted ");
  ASSERT_GE(painted.size(), 2u) << played.output;
  EXPECT_EQ(painted.front(), "Painted 0%");
  EXPECT_EQ(painted.back(), "Painted 100%");
  EXPECT_EQ(lines.back(), "Painted 100%");
}

// The onion burger counts its cuts and the jar's shakes.
TEST(TaskProgressLevelTest, TheOnionBurgerCountsCutsAndShakes) {
  const ProgramResult played = AutoplaySeed(kContent + "burger_onion.json", 1, " --lang en");
  ASSERT_EQ(played.exit, 0) << played.output;
  const std::vector<std::string> lines = ProgressLines(played.output);
  EXPECT_THAT(lines, ElementsAre("Cuts 0/4", "Cuts 1/4", "Cuts 2/4", "Cuts 3/4", "Shakes 0/9", "Shakes 1/9",
                                 "Shakes 2/9", "Shakes 3/9", "Shakes 4/9", "Shakes 5/9", "Shakes 6/9", "Shakes 7/9",
                                 "Shakes 8/9", "Shakes 9/9"));
}

}  // namespace
}  // namespace rg::test
