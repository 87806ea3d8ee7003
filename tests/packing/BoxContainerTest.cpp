#include <gtest/gtest.h>

#include "common/TransformStart.h"
#include "fixtures/EngineFixture.h"
#include "hand/Staging.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/IChangerStateLevel.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/MovedObject.h"
#include "movable/SoftBall.h"
#include "packing/BoxContainer.h"
#include "packing/ControllerPackObjects.h"
#include "packing/PackingLevel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace rg::test {
namespace {

/// Counts the stage reports that reach it.
class ReportCounter : public Component, public IChangerStateLevel {
 public:
  void StageComplete() override { ++reports; }
  int reports = 0;
};

// A registry with two items and a soft-ball bag, loose soft balls, and the box container,
// whose reports go to a counter. Colliders are handed to the container as the physics would.
class BoxContainerTest : public EngineFixture {
 protected:
  BoxContainerTest() {
    auto pack = Detached("Pack");
    pack->AddComponent<ControllerPackObjects>();
    for (const char* name : {"Item1", "Item2"}) {
      SceneNode& item = pack->CreateChild(name);
      item.AddComponent<TransformStart>();
      item.AddComponent<BoxCollider>();
      item.AddComponent<MovedObject>();
    }
    SceneNode& bag = pack->CreateChild("Bag");
    bag.AddComponent<SphereCollider>();
    bag.AddComponent<ContainerSoftBalls>();
    Wake(scene(), std::move(pack));
    for (int i = 0; i < 3; ++i) {
      SceneNode& ball = Node("Ball" + std::to_string(i));
      ball.AddComponent<SphereCollider>();
      ball.AddComponent<SoftBall>();
    }
    SceneNode& inside = Node("Inside");
    counter = &Node("Level").AddComponent<ReportCounter>();
    inside.AddComponent<ChangerStateLevel>().AddListener(counter);
    container = &inside.AddComponent<BoxContainer>();
    Step();
  }

  Collider& Of(const char* name) { return *scene().Find(name)->GetComponent<Collider>(); }
  Collider& Item(int i) { return *scene().Find("Pack/Item" + std::to_string(i))->GetComponent<Collider>(); }
  MovedObject& ItemObject(int i) { return *Item(i).Node().GetComponent<MovedObject>(); }
  /// Item `i` as it falls in once the gripper has let it go: out of play.
  Collider& Dropped(int i) {
    ItemObject(i).currentMovedState = MovedState::Inactive;
    return Item(i);
  }

  BoxContainer* container = nullptr;
  ReportCounter* counter = nullptr;
};

TEST_F(BoxContainerTest, TheTargetIsTheItemsBelowTheRegistry) { EXPECT_EQ(container->TargetNumPackObjects(), 2); }

TEST_F(BoxContainerTest, AllItemsWithTooFewBallsWaitForTheBallThatMakesItEnough) {
  container->OnTriggerEnter(Dropped(1));
  container->OnTriggerEnter(Dropped(2));
  StepSeconds(1.5f);
  EXPECT_EQ(counter->reports, 0) << "two items need a soft ball";
  container->OnTriggerEnter(Of("Ball0"));
  StepSeconds(0.9f);
  EXPECT_EQ(counter->reports, 0) << "the report waits a second";
  StepSeconds(0.2f);
  EXPECT_EQ(counter->reports, 1);
}

TEST_F(BoxContainerTest, WithoutSoftBallsTheBoxNeverCompletes) {
  container->OnTriggerEnter(Dropped(1));
  container->OnTriggerEnter(Dropped(2));
  StepSeconds(3.0f);
  EXPECT_EQ(counter->reports, 0);
}

TEST_F(BoxContainerTest, AnItemThatLeavesDuringTheWaitCancelsTheReportUntilItComesBack) {
  container->OnTriggerEnter(Of("Ball0"));
  container->OnTriggerEnter(Dropped(1));
  container->OnTriggerEnter(Dropped(2));
  StepSeconds(0.5f);
  container->OnTriggerExit(Item(2));
  EXPECT_EQ(container->PlacedCount(), 1);
  StepSeconds(1.0f);
  EXPECT_EQ(counter->reports, 0);
  container->OnTriggerEnter(Dropped(2));
  StepSeconds(1.1f);
  EXPECT_EQ(counter->reports, 1);
}

TEST_F(BoxContainerTest, AnItemEnteringTwiceCountsOnceAndTheBoxReportsOnlyOnce) {
  container->OnTriggerEnter(Dropped(1));
  container->OnTriggerEnter(Dropped(1));
  EXPECT_EQ(container->PlacedCount(), 1);
  container->OnTriggerEnter(Of("Ball0"));
  container->OnTriggerEnter(Of("Ball1"));
  container->OnTriggerExit(Of("Ball1"));
  EXPECT_EQ(container->NumberSoftBalls(), 1);
  container->OnTriggerEnter(Dropped(2));
  container->OnTriggerEnter(Of("Ball2"));  // a second check while the first waits
  StepSeconds(1.5f);
  EXPECT_EQ(counter->reports, 1);
  // Emptied and filled again: still one report, until the box is reloaded.
  container->OnTriggerExit(Item(2));
  container->OnTriggerEnter(Dropped(2));
  StepSeconds(1.5f);
  EXPECT_EQ(counter->reports, 1);
  container->Reload();
  EXPECT_EQ(container->PlacedCount(), 0);
  for (int i = 1; i <= 2; ++i) container->OnTriggerEnter(Dropped(i));
  container->OnTriggerEnter(Of("Ball0"));
  StepSeconds(1.5f);
  EXPECT_EQ(counter->reports, 2);
}

// Carried over the box, an item touches its volume before it is let go; the bag swings
// through it too. Neither is packed: only the items let go inside count.
TEST_F(BoxContainerTest, OnlyItemsLetGoInsideCountTowardTheTarget) {
  container->OnTriggerEnter(Of("Ball0"));
  container->OnTriggerEnter(Dropped(1));
  container->OnTriggerEnter(Item(2));  // still held: in play
  StepSeconds(2.0f);
  EXPECT_EQ(counter->reports, 0) << "an item still held is not in the box yet";
  container->OnTriggerExit(Item(2));
  container->OnTriggerEnter(Of("Pack/Bag"));
  StepSeconds(2.0f);
  EXPECT_EQ(counter->reports, 0) << "the bag does not stand in for an item";
  // Carried in again and let go there: no new entry, yet the box is now full.
  container->OnTriggerEnter(Item(2));
  Step();
  ItemObject(2).currentMovedState = MovedState::Inactive;
  StepSeconds(0.9f);
  EXPECT_EQ(counter->reports, 0) << "the report waits a second";
  StepSeconds(0.2f);
  EXPECT_EQ(counter->reports, 1);
}

TEST_F(BoxContainerTest, ClosingShrinksTheItemsNeverPackedAndLeavesThePackedOnes) {
  auto* registry = ControllerPackObjects::Instance();
  auto* packed = scene().Find("Pack/Item1")->GetComponent<MovedObject>();
  auto* loose = scene().Find("Pack/Item2")->GetComponent<MovedObject>();
  // Being inactive is what marks an item as packed; the other stays active and counts as left
  // over.
  packed->currentMovedState = MovedState::Inactive;
  // The registry is called directly, in place of the level that would announce the stage.
  registry->OnChangeStateLevel(ControllerScene::Stage::ClosingBox, true);
  StepSeconds(0.6f);
  EXPECT_EQ(loose->Node().LocalScale(), Vec3::Zero());
  EXPECT_FALSE(loose->Node().GetComponent<Collider>()->Enabled());
  EXPECT_EQ(packed->Node().LocalScale(), Vec3::One());
  EXPECT_TRUE(packed->Node().GetComponent<Collider>()->Enabled());
  // Filling brings every item back at its start, grown in from nothing.
  registry->OnChangeStateLevel(ControllerScene::Stage::FillingBox, true);
  // The item is at zero scale here anyway; the check after the wait shows that it grows back.
  EXPECT_EQ(loose->Node().LocalScale(), Vec3::Zero());
  StepSeconds(0.6f);
  EXPECT_EQ(loose->Node().LocalScale(), Vec3::One());
  // The packed item becomes grabbable again too, so filling can start over with both.
  EXPECT_EQ(packed->movedState(), MovedState::Active);
}

// Every item is let go over the middle of the box, so one may come to rest on another, its
// top above the rim: it is still in the box and counts.
TEST_F(PackingLevel, ItemsLetGoOneOnAnotherAllCountAsPacked) {
  StepUntilStage(Stage::FillingBox);
  StepSeconds(1.5f);  // grown in at their places
  PackEveryItem();
  EXPECT_EQ(BoxContainer::Instance()->PackedCount(), 3);
  EXPECT_EQ(BoxContainer::Instance()->TargetNumPackObjects(), 3);
}

// An item let go that comes to rest above the box's volume (held up there by a shelf that
// stands for the items it lies on) is out of the box: it goes back to its start to be taken again.
TEST_F(PackingLevel, AnItemRestingLetGoOutsideTheVolumeGoesBackToItsStart) {
  StepUntilStage(Stage::FillingBox);
  StepSeconds(1.5f);
  SceneNode& shelf = scene().CreateNode("Shelf");
  shelf.SetPosition(box->Node().Position() + Vec3{0, 0.16f, 0});
  shelf.AddComponent<BoxCollider>().SetSize({0.3f, 0.01f, 0.3f});
  MovedObject& cube = *scene().Find("PackObjects/Cube")->GetComponent<MovedObject>();
  const Vec3 start = cube.TransformStart()->Position();
  LetGoInTheBox(cube);
  EXPECT_EQ(cube.movedState(), MovedState::Active);
  EXPECT_LT(Vec3::Distance(cube.Node().Position(), start), 1e-3f);
  EXPECT_EQ(BoxContainer::Instance()->PackedCount(), 0);
}

}  // namespace
}  // namespace rg::test
