// Hooks that change the hierarchy while the scene walks it: a node that moves itself to
// another parent during its own wake-up must not make the scene skip its next sibling, and
// an OnDestroy that adds a component to its dying node must not break the farewell walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "fixtures/Recorder.h"
#include "fixtures/SceneFixture.h"

namespace rg::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

enum class Hook { Awake, OnEnable };

void PrintTo(Hook hook, std::ostream* os) { *os << (hook == Hook::Awake ? "in Awake" : "in OnEnable"); }

/// Moves its own node under `target` from the chosen hook.
struct MoveSelf : Component {
  static inline SceneNode* target = nullptr;
  static inline Hook hook = Hook::Awake;
  void Awake() override {
    if (hook == Hook::Awake) Move();
  }
  void OnEnable() override {
    if (hook == Hook::OnEnable) Move();
  }
  void Move() {
    if (target && Node().Parent() != target) Node().SetParent(target);
  }
};

/// Moves another node under `target` from the chosen hook.
struct MoveOther : Component {
  static inline SceneNode* moved = nullptr;
  static inline SceneNode* target = nullptr;
  static inline Hook hook = Hook::Awake;
  void Awake() override {
    if (hook == Hook::Awake) Move();
  }
  void OnEnable() override {
    if (hook == Hook::OnEnable) Move();
  }
  void Move() {
    if (moved && moved->Parent() != target) moved->SetParent(target);
  }
};

class SceneWalkTest : public SceneFixture, public ::testing::WithParamInterface<Hook> {
 protected:
  SceneWalkTest() {
    Recorder::defaultJournal = &journal;
    MoveSelf::hook = MoveOther::hook = GetParam();
  }
  ~SceneWalkTest() override {
    Recorder::defaultJournal = nullptr;
    MoveSelf::target = MoveOther::moved = MoveOther::target = nullptr;
  }
  /// B woke, enabled, started and updates: nothing of its wake-up was skipped.
  void ExpectFullyAwake(SceneNode& b) {
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_THAT(journal.calls, IsSupersetOf({b.Name() + ".Awake", b.Name() + ".OnEnable"}));
    journal.Clear();
    Step();
    EXPECT_THAT(journal.calls, IsSupersetOf({b.Name() + ".Start", b.Name() + ".Update"}));
  }
  Journal journal;
};

TEST_P(SceneWalkTest, ActivationWakesTheSiblingAfterANodeThatMovedItself) {
  SceneNode& elsewhere = Node("elsewhere");
  SceneNode& parent = Node("parent");
  parent.SetActive(false);
  MoveSelf::target = &elsewhere;
  Node("a", &parent).AddComponent<MoveSelf>();
  SceneNode& b = Node("b", &parent);
  b.AddComponent<Recorder>();

  parent.SetActive(true);
  EXPECT_EQ(scene().Find("elsewhere/a")->Parent(), &elsewhere);
  ExpectFullyAwake(b);
}

TEST_P(SceneWalkTest, LoadWakesTheSiblingAfterANodeThatMovedItself) {
  auto elsewhere = std::make_unique<SceneNode>("elsewhere");
  auto root = std::make_unique<SceneNode>("root");
  MoveSelf::target = elsewhere.get();
  root->CreateChild("a").AddComponent<MoveSelf>();
  SceneNode& b = root->CreateChild("b");
  b.AddComponent<Recorder>();
  scene().StageRoot(std::move(elsewhere));
  scene().StageRoot(std::move(root));

  scene().WakeStaged();
  EXPECT_NE(scene().Find("elsewhere/a"), nullptr);
  ExpectFullyAwake(b);
}

TEST_P(SceneWalkTest, LoadWakesANodeMovedUnderOneAlreadyAwake) {
  auto first = std::make_unique<SceneNode>("first");
  auto mover = std::make_unique<SceneNode>("mover");
  auto last = std::make_unique<SceneNode>("last");
  SceneNode& c = last->CreateChild("c");
  c.AddComponent<Recorder>();
  MoveOther::moved = &c;
  MoveOther::target = first.get();
  mover->AddComponent<MoveOther>();
  scene().StageRoot(std::move(first));
  scene().StageRoot(std::move(mover));
  scene().StageRoot(std::move(last));

  scene().WakeStaged();
  EXPECT_NE(scene().Find("first/c"), nullptr);
  ExpectFullyAwake(c);
}

INSTANTIATE_TEST_SUITE_P(HookThatMoves, SceneWalkTest, ::testing::Values(Hook::Awake, Hook::OnEnable),
                         [](const auto& info) { return info.param == Hook::Awake ? "Awake" : "OnEnable"; });

class DestroyWalkTest : public SceneFixture {
 protected:
  DestroyWalkTest() { Recorder::defaultJournal = &journal; }
  ~DestroyWalkTest() override { Recorder::defaultJournal = nullptr; }
  Journal journal;
};

TEST_F(DestroyWalkTest, OnDestroyThatAddsAComponentToItsDyingNodeLetsTheOthersSayGoodbye) {
  struct AddsOnDestroy : Component {
    void OnDestroy() override {
      // Enough to make the component list grow its storage.
      for (int i = 0; i < 16; ++i) Node().AddComponent<Recorder>().tag = "late";
    }
  };
  SceneNode& dying = Node("dying");
  dying.AddComponent<AddsOnDestroy>();
  dying.AddComponent<Recorder>().tag = "second";
  dying.AddComponent<Recorder>().tag = "third";
  Ref<SceneNode> ref(&dying);
  Step();
  journal.Clear();

  Destroy(&dying);
  Step();
  EXPECT_FALSE(ref);
  // Components added to a node on its way out never wake, so they get no farewell either.
  EXPECT_THAT(journal.calls, ElementsAre("second.OnDisable", "third.OnDisable", "second.OnDestroy", "third.OnDestroy"));
}

TEST_F(DestroyWalkTest, OnDestroyThatMovesAChildOutLetsItsSiblingsSayGoodbye) {
  struct Rescuer : Component {
    SceneNode* rescued = nullptr;
    SceneNode* haven = nullptr;
    void OnDestroy() override { rescued->SetParent(haven); }
  };
  SceneNode& haven = Node("haven");
  SceneNode& dying = Node("dying");
  SceneNode& first = Node("first", &dying);
  auto& rescuer = first.AddComponent<Rescuer>();
  rescuer.haven = &haven;
  rescuer.rescued = &first;
  Node("second", &dying).AddComponent<Recorder>();
  Step();
  journal.Clear();

  Destroy(&dying);
  Step();
  EXPECT_THAT(journal.calls, Contains("second.OnDestroy"));
}

}  // namespace
}  // namespace rg::test
