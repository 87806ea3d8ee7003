/*
 * Pins the order in which a scene calls its components' hooks. Recorder components write
 * "name.Hook" lines into the fixture's journal, and the tests step the engine and compare the
 * whole list, clearing it between phases so that each check sees only new calls. Most steps have a
 * chosen length, because a FixedUpdate appears only once 0.02 s have built up. The later tests
 * cover destruction, exceptions and disabling.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/Recorder.h"
#include "fixtures/SceneFixture.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

// Recorders find the journal through a static pointer, so it is set before a test body adds any
// and cleared afterwards, since the journal dies with the fixture.
class LifecycleTest : public SceneFixture {
 protected:
  LifecycleTest() { Recorder::defaultJournal = &journal; }
  ~LifecycleTest() override { Recorder::defaultJournal = nullptr; }
  Journal journal;
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenFixedUpdateUpdateLateUpdate) {
  SceneNode& a = Node("a");
  a.AddComponent<Recorder>();
  EXPECT_THAT(journal.calls, ElementsAre("a.Awake", "a.OnEnable"));
  journal.Clear();
  Step(1, 0.02f);
  EXPECT_THAT(journal.calls, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
  journal.Clear();
  Step(1, 0.01f);  // less than a fixed step: no FixedUpdate this frame
  EXPECT_THAT(journal.calls, ElementsAre("a.Update", "a.LateUpdate"));
}

// Awake belongs to the first activation and Start to the first frame after it. Switching the
// parent off and on again repeats just OnDisable and OnEnable.
TEST_F(LifecycleTest, InactiveNodeWakesOnlyWhenFirstActivated) {
  SceneNode& parent = Node("p");
  parent.SetActive(false);
  SceneNode& child = Node("c", &parent);
  child.AddComponent<Recorder>();
  Step(3, 0.02f);
  EXPECT_TRUE(journal.calls.empty());

  parent.SetActive(true);
  EXPECT_THAT(journal.calls, ElementsAre("c.Awake", "c.OnEnable"));
  journal.Clear();
  Step(1, 0.02f);
  EXPECT_THAT(journal.calls, ElementsAre("c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"));
  journal.Clear();

  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_THAT(journal.calls, ElementsAre("c.OnDisable", "c.OnEnable"));  // no second Awake
  journal.Clear();
  Step(1, 0.02f);
  EXPECT_THAT(journal.calls, ElementsAre("c.FixedUpdate", "c.Update", "c.LateUpdate"));  // no Start
}

// The recorders are added out of order (c1a, c2, r, c1) to show that the tree decides: parents
// before children, siblings in turn. Each phase passes over all nodes before the next begins. The
// first step is there to get Start out of the way.
TEST_F(LifecycleTest, CallbacksOfOnePhaseRunInHierarchyOrder) {
  SceneNode& root = Node("r");
  SceneNode& c1 = Node("c1", &root);
  Node("c1a", &c1).AddComponent<Recorder>();
  Node("c2", &root).AddComponent<Recorder>();
  root.AddComponent<Recorder>();
  c1.AddComponent<Recorder>();
  Step(1, 0.02f);
  journal.Clear();
  Step(1, 0.02f);
  EXPECT_THAT(journal.calls, ElementsAre("r.FixedUpdate", "c1.FixedUpdate", "c1a.FixedUpdate", "c2.FixedUpdate",
                                         "r.Update", "c1.Update", "c1a.Update", "c2.Update", "r.LateUpdate",
                                         "c1.LateUpdate", "c1a.LateUpdate", "c2.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  struct Spawner : Component {
    void Update() override {
      // The new component wakes inside AddComponent, but gets neither Start nor LateUpdate in the
      // frame that made it.
      if (!done) Node().CreateChild("late").AddComponent<Recorder>();
      done = true;
    }
    bool done = false;
  };
  Node("s").AddComponent<Spawner>();
  // Two frames of 0.005 s stay below a fixed step, which keeps FixedUpdate out of the expected
  // lists.
  Step(1, 0.005f);
  EXPECT_THAT(journal.calls, ElementsAre("late.Awake", "late.OnEnable"));
  journal.Clear();
  Step(1, 0.005f);
  EXPECT_THAT(journal.calls, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneNode& a = Node("a");
  SceneNode& child = Node("child", &a);
  auto& rec = child.AddComponent<Recorder>();
  // Keeps the per-frame calls out of the journal, leaving the farewell calls to compare.
  rec.recordFrames = false;
  // These become false once their objects are gone; the plain references above must not be used
  // after that.
  Ref<SceneNode> refA(&a);
  Ref<Recorder> refRec(&rec);
  Step();
  journal.Clear();

  struct Killer : Component {
    Ref<SceneNode> victim;
    bool stillThereAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      Destroy(victim.get());
      // Destroy has only scheduled the removal, so the reference still holds within the same hook.
      stillThereAfterDestroy = static_cast<bool>(victim);
    }
  };
  auto& killer = Node("k").AddComponent<Killer>();
  killer.victim = refA;
  Step();  // the killer starts and destroys in its first update
  EXPECT_TRUE(killer.stillThereAfterDestroy);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refRec);
  EXPECT_THAT(journal.calls, ElementsAre("child.OnDisable", "child.OnDestroy"));
  EXPECT_EQ(scene().Find("a"), nullptr);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedWithNodeAndComponentAndTheFrameGoesOn) {
  struct Thrower : Component {
    // The logged line joins the exception's text with the hook, the component type and the node
    // name.
    void Update() override { throw std::out_of_range("index out of range"); }
  };
  Node("bad").AddComponent<Thrower>();
  Node("good").AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(log.Contains("index out of range (in Update of Thrower on 'bad')"));
  EXPECT_THAT(journal.calls, ::testing::Contains("good.Update"));
}

// Re-enabling does not bring a second Start, and the frame stepped while disabled leaves no Update
// or LateUpdate behind.
TEST_F(LifecycleTest, DisablingAComponentSkipsItsUpdatesOnly) {
  SceneNode& a = Node("a");
  auto& rec = a.AddComponent<Recorder>();
  Step();
  journal.Clear();
  rec.SetEnabled(false);
  Step(1, 0.005f);
  rec.SetEnabled(true);
  EXPECT_THAT(journal.calls, ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(LifecycleTest, DestroyingAComponentDisablesItFirstUnlessItIsDisabledAlready) {
  SceneNode& a = Node("a");
  auto& enabled = a.AddComponent<Recorder>();
  // Both recorders sit on one node, so tags tell their journal lines apart.
  enabled.tag = "enabled";
  enabled.recordFrames = false;
  auto& disabled = a.AddComponent<Recorder>();
  disabled.tag = "disabled";
  disabled.recordFrames = false;
  Step();
  // Done before the journal is cleared, so a second OnDisable during destruction would stand out.
  disabled.SetEnabled(false);
  journal.Clear();

  Destroy(&enabled);
  Destroy(&disabled);
  Step();
  EXPECT_THAT(journal.calls, ElementsAre("enabled.OnDisable", "enabled.OnDestroy", "disabled.OnDestroy"));
  EXPECT_TRUE(a.Components().empty());
}

}  // namespace
}  // namespace rg::test
