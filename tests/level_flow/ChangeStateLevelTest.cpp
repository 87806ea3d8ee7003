/*
 * Checks both directions of stage messages: broadcasts that go from a container through per-node
 * listeners to the components registered there, and completion reports that go from a node's
 * changer up to the container's subscribers. The first tests wire these parts by hand on bare
 * nodes and compare a shared journal of what was heard. The last one runs a whole level to show
 * how the two directions nest when a listener reports from inside a broadcast.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "level_flow/LevelRig.h"

namespace rg::test {
namespace {

class ChangeStateLevelTest : public EngineFixture {};

/// Notes every stage it hears under a tag, into a shared journal.
class TaggedListener : public Component, public IChangeStateLevelListener {
 public:
  // Uses the journal without a null check, so a test must set it before the first broadcast
  // reaches this component.
  void OnChangeStateLevel(Stage stage, bool) override {
    journal->push_back(tag + ":" + ControllerScene::StageName(stage));
  }
  std::vector<std::string>* journal = nullptr;
  std::string tag;
};

TEST_F(ChangeStateLevelTest, ListenersAreCalledOncePerStageInRegistrationOrderAndEmptyEntriesAreSkipped) {
  std::vector<std::string> journal;
  SceneNode& a = Node("A");
  auto& perNodeA = a.AddComponent<ChangeStateLevelListener>();
  auto& first = a.AddComponent<TaggedListener>();
  auto& second = a.AddComponent<TaggedListener>();
  first.journal = second.journal = &journal;
  first.tag = "first";
  second.tag = "second";
  // Registered second-then-first, the first one twice: order is registration order, once each.
  EXPECT_EQ(ChangeStateLevelUtils::AddChangeStateLevelListener(a, &second), &perNodeA);
  ChangeStateLevelUtils::AddChangeStateLevelListener(a, &first);
  ChangeStateLevelUtils::AddChangeStateLevelListener(a, &first);
  EXPECT_EQ(perNodeA.ListenerCount(), 2u);

  SceneNode& b = Node("B");
  auto& perNodeB = b.AddComponent<ChangeStateLevelListener>();
  auto& third = b.AddComponent<TaggedListener>();
  third.journal = &journal;
  third.tag = "third";
  perNodeB.Add(&third);

  SceneNode& bare = Node("Bare");
  auto& unheard = bare.AddComponent<TaggedListener>();
  unheard.journal = &journal;
  unheard.tag = "unheard";
  // This node has no ChangeStateLevelListener to register with, so the result is null and the
  // component stays out of the journal below.
  EXPECT_EQ(ChangeStateLevelUtils::AddChangeStateLevelListener(bare, &unheard), nullptr);

  auto& container = Node("Controller").AddComponent<ContainerChangeStateLevelListener>();
  // The null sits between two real entries, so a broadcast that stopped at it would lose "third".
  container.stateLevelListeners = {&perNodeA, nullptr, &perNodeB};
  container.Notify(Stage::ClosingBox, true);

  EXPECT_EQ(journal, (std::vector<std::string>{"second:ClosingBox", "first:ClosingBox", "third:ClosingBox"}));
}

TEST_F(ChangeStateLevelTest, ADestroyedListenerDropsOutOfTheBroadcast) {
  std::vector<std::string> journal;
  SceneNode& a = Node("A");
  auto& perNode = a.AddComponent<ChangeStateLevelListener>();
  // The listener to be destroyed sits on a child, so that the per-node component on A outlives it.
  // It is also registered first, so the broadcast has to get past its entry to reach "stays".
  SceneNode& child = Node("Child", &a);
  auto& gone = child.AddComponent<TaggedListener>();
  auto& stays = a.AddComponent<TaggedListener>();
  gone.journal = stays.journal = &journal;
  gone.tag = "gone";
  stays.tag = "stays";
  perNode.Add(&gone);
  perNode.Add(&stays);
  Destroy(&child);
  Step();

  perNode.OnChangeStateLevel(Stage::FillingBox, false);
  EXPECT_EQ(journal, (std::vector<std::string>{"stays:FillingBox"}));
}

TEST_F(ChangeStateLevelTest, ReportsTravelFromTheNodeToTheContainerSubscribers) {
  SceneNode& reporter = Node("Reporter");
  auto& changer = reporter.AddComponent<ChangerStateLevel>();
  SceneNode& controllerNode = Node("Controller");
  // Kept inactive while the list is filled, because the container links itself to the listed
  // changers when it is created, on activation.
  controllerNode.SetActive(false);
  auto& container = controllerNode.AddComponent<ContainerChangerStateLevel>();
  container.changerStateLevels = {nullptr, &changer};
  int reports = 0;
  container.AddChangeStageListener([&] { ++reports; });
  EXPECT_FALSE(changer.HasChanger());
  controllerNode.SetActive(true);  // created: the listed changers now forward to it
  ASSERT_TRUE(changer.HasChanger());

  ChangeStateLevelUtils::StageComplete(reporter);
  ChangeStateLevelUtils::StageComplete(Node("WithoutChanger"));
  EXPECT_EQ(reports, 1);

  // A changer no container lists drops the report with a warning naming its node.
  SceneNode& stray = Node("Stray");
  stray.AddComponent<ChangerStateLevel>();
  ChangeStateLevelUtils::StageComplete(stray);
  EXPECT_EQ(reports, 1);
  // Exactly one warning also shows that the earlier report from "WithoutChanger", a node with no
  // changer at all, was dropped silently.
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("Stray"), std::string::npos);
}

TEST_F(ChangeStateLevelTest, ACompletionReportedDuringABroadcastAdvancesAtOnce) {
  LevelRig level(scene(), {{Stage::None, Stage::FillingBox, Stage::ClosingBox, Stage::PaintingBox}});
  std::vector<std::string> journal;
  level.listener->onStage = [&](Stage stage) {
    journal.push_back("heard " + ControllerScene::StageName(stage));
    // Reports from the first stage alone; without this guard the nested ClosingBox broadcast would
    // report as well and push the level on to PaintingBox.
    if (stage != Stage::FillingBox) return;
    level.Report();
    // Back in the reporter: the next stage has been entered and broadcast already.
    journal.push_back("report returned in " + ControllerScene::StageName(level.controller->State()));
  };
  StepSeconds(0.5f, 0.125f);
  Step(1, 0.125f);

  EXPECT_EQ(journal,
            (std::vector<std::string>{"heard FillingBox", "heard ClosingBox", "report returned in ClosingBox"}));
  // Entry 0 is None, the timed start moved to 1 and the nested report to 2, so one report advanced
  // the level exactly once.
  EXPECT_EQ(level.controller->CurrentIndexStage(), 2);
}

}  // namespace
}  // namespace rg::test
