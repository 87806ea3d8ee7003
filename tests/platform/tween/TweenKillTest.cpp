/*
 * Checks how tweens and sequences end early: through their handles, through KillAll or
 * KillTweensOf, from inside callbacks, or because their target is destroyed. A plain kill leaves
 * values where they are and fires nothing, while a completing kill jumps to the end and fires the
 * remaining callbacks at once. Notes carry the frame on which a callback ran, at 60 frames per
 * second, so they show both order and timing. Tests step on after the kill, so that a tween still
 * running would betray itself by a changed value or an extra note.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/SceneFixture.h"
#include "platform/tween/TweenProbe.h"

namespace rg::test {
namespace {

class TweenKillTest : public SceneFixture {};

using Notes = std::vector<std::string>;

bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(TweenKillTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  // Hides the difference between a tween and a sequence, so one loop can test both.
  struct Control {
    std::function<void(bool)> kill;
    std::function<bool()> active;
  };
  struct Case {
    const char* name;
    std::function<Control(SceneNode&, FrameNotes&)> start;
    // What a completing kill must note; a plain kill is expected to note nothing.
    Notes completedNotes;
  };
  const Case cases[] = {
      {"tween",
       [](SceneNode& n, FrameNotes& notes) {
         Tween t = Tweens::LocalMove(&n, {1, 0, 0}, 1.0f).OnComplete(notes.At("done"));
         // The lambdas copy the handle, because the local one is gone once start returns.
         return Control{[t](bool c) { t.Kill(c); }, [t] { return t.IsActive(); }};
       },
       {"done@15"}},
      {"sequence",
       [](SceneNode& n, FrameNotes& notes) {
         Sequence s = Tweens::NewSequence()
                          .Append(Tweens::LocalMove(&n, {1, 0, 0}, 1.0f))
                          .AppendCallback(notes.At("step"))
                          .OnComplete(notes.At("done"));
         return Control{[s](bool c) { s.Kill(c); }, [s] { return s.IsActive(); }};
       },
       {"step@15", "done@15"}},
  };
  for (const Case& c : cases) {
    for (bool complete : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (complete ? " completed" : " killed"));
      // Every run gets a new scene and a clock set back to zero, so a note taken after 15 steps
      // reads 15 in each of them.
      engine().SetScene(std::make_unique<Scene>("Kill", 0));
      Time::Reset();
      SceneNode& node = Node();
      FrameNotes notes;
      Control control = c.start(node, notes);
      Step(15);
      // A quarter of the way through in time; the exact value depends on the easing, so it is
      // recorded rather than calculated.
      const Vec3 where = node.LocalPosition();
      control.kill(complete);
      EXPECT_FALSE(control.active());
      EXPECT_TRUE(Same(node.LocalPosition(), complete ? Vec3{1, 0, 0} : where));
      Step(60);
      EXPECT_TRUE(Same(node.LocalPosition(), complete ? Vec3{1, 0, 0} : where));
      // The stamp 15 shows that the callbacks ran inside the kill call and did not wait for the
      // next frame.
      EXPECT_EQ(notes.notes, complete ? c.completedNotes : Notes{});
    }
  }
}

TEST_F(TweenKillTest, KillAllStopsEverythingAndCanCompleteEachFirst) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "plain");
    engine().SetScene(std::make_unique<Scene>("KillAll", 0));
    Time::Reset();
    SceneNode& a = Node("a");
    SceneNode& b = Node("b");
    SceneNode& c = Node("c");
    SceneNode& d = Node("d");
    FrameNotes notes;
    // The scale is created while KillAll(true) is working through the tweens. It must be swept up
    // as well, but without its end value, so a's scale is later expected to be 1.
    Tweens::LocalMove(&a, {1, 0, 0}, 1.0f).OnComplete([&] {
      notes.Note("a");
      Tweens::Scale(&a, 5.0f, 0.1f);  // made while killing: killed, never completed
    });
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(&b, {0, 1, 0}, 0.5f))
        .AppendCallback(notes.At("s-step"))
        .Append(Tweens::Scale(&b, 2.0f, 0.5f))
        .OnComplete(notes.At("s"));
    // An endless tween has no final end, so completing it finishes the current pass. After 45
    // frames that is the return pass, which leads back to 0.
    Tweens::LocalMove(&c, {1, 0, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(notes.At("y"));
    // Still waiting at frame 45, yet a completing kill takes it to its end value too.
    Tweens::LocalMove(&d, {3, 0, 0}, 0.5f).SetDelay(2.0f).OnComplete(notes.At("d"));
    Step(45);  // the yo-yo is on its way back
    // Taken before the kill, so the plain case can show that nothing moved from here.
    const Vec3 before[] = {a.LocalPosition(), b.LocalPosition(), c.LocalPosition(), d.LocalPosition()};
    Tweens::KillAll(complete);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The delayed move would end at 2.5 s, frame 150; 200 more frames go well past it, so a
    // survivor would be noticed.
    Step(200);
    if (complete) {
      // The step noted at frame 30 is not repeated by the completion; only what was still
      // outstanding fires, in order of creation.
      EXPECT_EQ(notes.notes, (Notes{"s-step@30", "a@45", "s@45", "y@45", "d@45"}));
      EXPECT_TRUE(Same(a.LocalPosition(), {1, 0, 0}));
      EXPECT_TRUE(Same(b.LocalPosition(), {0, 1, 0}));
      EXPECT_TRUE(Same(b.LocalScale(), {2, 2, 2}));
      EXPECT_TRUE(Same(c.LocalPosition(), {0, 0, 0})) << "a yo-yo going back ends at its start";
      EXPECT_TRUE(Same(d.LocalPosition(), {3, 0, 0}));
      EXPECT_TRUE(Same(a.LocalScale(), {1, 1, 1}));
    } else {
      EXPECT_EQ(notes.notes, (Notes{"s-step@30"}));
      const Vec3 after[] = {a.LocalPosition(), b.LocalPosition(), c.LocalPosition(), d.LocalPosition()};
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(Same(after[i], before[i])) << i;
    }
  }
}

TEST_F(TweenKillTest, KillingFromInsideCallbacksIsSafe) {
  SceneNode& node = Node();
  SceneNode& other = Node("other");
  SceneNode& third = Node("third");
  auto& image = node.AddComponent<FadeProbe>();
  image.alpha = 0;
  FrameNotes notes;

  // A sequence that ends itself from its own callback.
  Sequence fadeIn;
  fadeIn = Tweens::NewSequence()
               .Append(Tweens::Fade(&image, 1.0f, 0.5f))
               .AppendCallback([&] {
                 notes.Note("faded");
                 // The kill stops the sequence inside its own step, so neither the later callback
                 // nor the completion is noted.
                 fadeIn.Kill();
               })
               .AppendInterval(0.5f)
               .AppendCallback(notes.At("never"))
               .OnComplete(notes.At("never done"));

  // A completion that kills a tween due to end in the same frame.
  Tween victim;
  // Both tweens on this node last 0.25 s and are due on frame 15. This one was created first and
  // runs first, so the victim is killed before it can finish.
  Tweens::LocalMove(&other, {1, 0, 0}, 0.25f).OnComplete([&] {
    notes.Note("killer");
    victim.Kill();
  });
  victim = Tweens::Scale(&other, 2.0f, 0.25f).OnComplete(notes.At("victim"));

  // A sequence that completes itself from its first step: it plays through once.
  Sequence rush;
  rush = Tweens::NewSequence()
             .AppendCallback([&] {
               notes.Note("rush");
               // Completing from the first step plays the rest at once: the move jumps to its end,
               // then the tail and the completion fire, all on frame 1. The step now running is
               // not entered again.
               rush.Kill(true);
             })
             .Append(Tweens::LocalMove(&third, {0, 0, 4}, 0.5f))
             .AppendCallback(notes.At("rush tail"))
             .OnComplete(notes.At("rush done"));

  Step(60);
  EXPECT_EQ(notes.notes, (Notes{"rush@1", "rush tail@1", "rush done@1", "killer@15", "faded@30"}));
  // The fade finished before the callback that killed its sequence, so its end value stands.
  EXPECT_EQ(image.alpha, 1.0f);
  EXPECT_TRUE(Same(third.LocalPosition(), {0, 0, 4}));
  EXPECT_LT(other.LocalScale().x, 2.0f) << "the killed tween went on to its end";
  EXPECT_FALSE(fadeIn.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenKillTest, KillAllFromACallbackCompletesTheOthers) {
  SceneNode& node = Node();
  FrameNotes notes;
  Tweens::LocalMove(&node, {1, 0, 0}, 0.1f).OnComplete([&] {
    notes.Note("first");
    // The tween whose completion is running is not completed a second time, so its note appears
    // once. The other, due only at frame 60, finishes on frame 6.
    Tweens::KillAll(true);
  });
  Tweens::Scale(&node, 3.0f, 1.0f).OnComplete(notes.At("long"));
  Step(10);
  EXPECT_EQ(notes.notes, (Notes{"first@6", "long@6"}));
  EXPECT_TRUE(Same(node.LocalScale(), {3, 3, 3}));
}

TEST_F(TweenKillTest, StaleAndEmptyHandlesDoNothing) {
  SceneNode& node = Node();
  FrameNotes notes;
  Tween empty;
  Sequence emptySeq;
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(emptySeq.IsActive());
  // Setters on an empty handle still return something to chain on, and Kill(true) completes
  // nothing.
  empty.SetEase(Ease::InQuad).OnComplete(notes.At("empty")).Kill(true);
  emptySeq.Append(empty).OnComplete(notes.At("empty seq")).Kill(true);

  Tween old = Tweens::LocalMove(&node, {1, 0, 0}, 0.1f);
  Sequence oldSeq = Tweens::NewSequence().AppendInterval(0.1f);
  Step(6);
  // The rest of the test is about handles whose tweens have ended, so it stops here if either is
  // still active.
  ASSERT_FALSE(old.IsActive());
  ASSERT_FALSE(oldSeq.IsActive());

  // New tweens take over the freed slots; the old handles must not reach them.
  Tween fresh = Tweens::LocalMove(&node, {2, 0, 0}, 0.5f).OnComplete(notes.At("fresh"));
  Tween loose = Tweens::Scale(&node, 2.0f, 0.5f);
  old.Kill();
  // Had these reached the new move, it would loop without end after a 5 s delay and the note at
  // frame 36 would be missing.
  old.OnComplete(notes.At("stale")).SetLoops(-1).SetDelay(5.0f);
  // The stale sequence must not take the tween over; it goes on alone and reaches its scale of 2.
  oldSeq.Append(loose).OnComplete(notes.At("stale seq"));
  oldSeq.Kill();
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_TRUE(loose.IsActive());
  Step(30);
  EXPECT_TRUE(Same(node.LocalPosition(), {2, 0, 0}));
  EXPECT_TRUE(Same(node.LocalScale(), {2, 2, 2}));
  // Created after frame 6 and 30 frames long, so it completes on frame 36.
  EXPECT_EQ(notes.notes, (Notes{"fresh@36"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenKillTest, TweenWhoseTargetIsGoneStopsSilently) {
  struct Case {
    const char* name;
    // Starts tweens that note any completion; returns what to destroy and the handle's check.
    std::function<std::function<bool()>(SceneNode&, FrameNotes&, std::function<void()>&)> start;
  };
  const Case cases[] = {
      {"moved node",
       [](SceneNode& n, FrameNotes& notes, std::function<void()>& destroy) {
         Tween t = Tweens::Move(&n, {1, 1, 1}, 0.5f).OnComplete(notes.At("done"));
         destroy = [&n] { Destroy(&n); };
         return std::function<bool()>([t] { return t.IsActive(); });
       }},
      {"node under a destroyed parent",
       [](SceneNode& n, FrameNotes& notes, std::function<void()>& destroy) {
         // Only the parent is destroyed, so the tween must notice that its target went along with
         // it.
         SceneNode& child = n.CreateChild("child");
         Tween t = Tweens::Scale(&child, 2.0f, 0.5f).OnComplete(notes.At("done"));
         destroy = [&n] { Destroy(&n); };
         return std::function<bool()>([t] { return t.IsActive(); });
       }},
      {"faded image",
       [](SceneNode& n, FrameNotes& notes, std::function<void()>& destroy) {
         auto& image = n.AddComponent<FadeProbe>();
         Tween t = Tweens::Fade(&image, 0.0f, 0.5f).OnComplete(notes.At("done"));
         // Destroys the component alone while its node stays, so watching the node would not be
         // enough.
         destroy = [&image] { Destroy(&image); };
         return std::function<bool()>([t] { return t.IsActive(); });
       }},
      {"sequence step",
       [](SceneNode& n, FrameNotes& notes, std::function<void()>& destroy) {
         Sequence s = Tweens::NewSequence()
                          .Append(Tweens::LocalMove(&n, {1, 0, 0}, 0.5f))
                          .AppendCallback(notes.At("step"))
                          .OnComplete(notes.At("done"));
         // Losing the target of one step ends the whole sequence: the callback after the move is
         // not run either.
         destroy = [&n] { Destroy(&n); };
         return std::function<bool()>([s] { return s.IsActive(); });
       }},
      {"linked owner of a float tween",
       [](SceneNode& n, FrameNotes& notes, std::function<void()>& destroy) {
         auto& owner = n.AddComponent<FadeProbe>();
         FadeProbe* raw = &owner;
         // The tween sees only a getter and a setter, not the object behind them. SetLink ties it
         // to the owner; without that the setter would go on writing through raw after the owner
         // is gone.
         Tween t = Tweens::To([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 0.0f, 0.5f)
                       .SetLink(&owner)
                       .OnComplete(notes.At("done"));
         destroy = [&owner] { Destroy(&owner); };
         return std::function<bool()>([t] { return t.IsActive(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode& node = Node(c.name);
    FrameNotes notes;
    std::function<void()> destroy;
    auto active = c.start(node, notes, destroy);
    // Five of the 30 frames, so the tweens are under way when the target goes.
    Step(5);
    destroy();
    Step(60);  // under ASan a tween touching the freed target fails here
    EXPECT_FALSE(active());
    EXPECT_TRUE(notes.notes.empty());
  }
  // Checked once after the loop, so it covers the log of all the cases together.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenKillTest, KillTweensOfStopsTheTweensAndSequencesOfOneTarget) {
  SceneNode& node = Node("node");
  SceneNode& other = Node("other");
  auto& image = other.AddComponent<FadeProbe>();
  Tween move = Tweens::LocalMove(&node, {1, 0, 0}, 0.5f);
  Tween scale = Tweens::Scale(&node, 2.0f, 0.5f);
  Sequence seq = Tweens::NewSequence().AppendInterval(0.1f).Append(Tweens::LocalRotate(&node, Vec3{0, 90, 0}, 0.5f));
  Tween otherMove = Tweens::LocalMove(&other, {1, 0, 0}, 0.5f);
  Tween fade = Tweens::Fade(&image, 0.0f, 0.5f);
  Step(3);
  // The sequence counts once, and it is found even though its rotation is not due before 0.1 s,
  // frame 6, and only three frames have passed.
  EXPECT_EQ(Tweens::KillTweensOf(&node), 3);
  // The target here is the component, not its node, so the move on the same node stays active
  // below.
  EXPECT_EQ(Tweens::KillTweensOf(&image, true), 1);
  EXPECT_FALSE(move.IsActive() || scale.IsActive() || seq.IsActive() || fade.IsActive());
  EXPECT_EQ(image.alpha, 0.0f);
  EXPECT_TRUE(otherMove.IsActive());
  EXPECT_EQ(Tweens::KillTweensOf(nullptr), 0);
}

}  // namespace
}  // namespace rg::test
