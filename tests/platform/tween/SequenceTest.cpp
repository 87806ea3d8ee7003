/*
 * Checks that steps in a tween sequence run at their proper times. Tests build a sequence in one
 * chain of calls, advance the scene with Step and compare node transforms and frame-stamped notes.
 * A Step is one sixtieth of a second, so a time in seconds times 60 gives the frame expected in a
 * note. Building must be finished before the first Step, because a started sequence refuses
 * further steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/SceneFixture.h"
#include "platform/tween/TweenProbe.h"

namespace rg::test {
namespace {

class SequenceTest : public SceneFixture {};

using Notes = std::vector<std::string>;

// Compares without tolerance, since a finished tween must land exactly on its end value.
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(SequenceTest, StepsAndCallbacksRunInOrderOnTheirFrames) {
  SceneNode& node = Node();
  FrameNotes notes;
  // Timeline: the first move fills 0 to 0.5 s, the interval ends at 0.75 s, and the second move
  // runs from there to 1.25 s. Join starts the scale together with that move, ending at 1.0 s,
  // while Insert places the rotation at 0.1 to 0.3 s whatever was appended before.
  Sequence seq = Tweens::NewSequence()
                     .Append(Tweens::LocalMove(&node, {1, 0, 0}, 0.5f).OnComplete(notes.At("moved")))
                     .AppendCallback(notes.At("first"))
                     .AppendInterval(0.25f)
                     .AppendCallback(notes.At("second"))
                     .Append(Tweens::LocalMove(&node, {1, 2, 0}, 0.5f))
                     .Join(Tweens::Scale(&node, 3.0f, 0.25f).OnComplete(notes.At("scaled")))
                     .Insert(0.1f, Tweens::LocalRotate(&node, Vec3{0, 90, 0}, 0.2f))
                     .OnComplete(notes.At("done"));
  Step(30);
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 0, 0}));
  EXPECT_TRUE(node.LocalRotation() == Quat::Euler(0, 90, 0)) << "inserted step ran at 0.1 s";
  // Frame 44 is the last one before the second move may begin.
  Step(14);
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 0, 0})) << "the second move started early";
  // Frame 74, one short of the end at 1.25 * 60 = 75, so the sequence must still be active.
  Step(30);
  EXPECT_TRUE(seq.IsActive());
  Step();
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 2, 0}));
  EXPECT_TRUE(Same(node.LocalScale(), {3, 3, 3}));
  EXPECT_FALSE(seq.IsActive());
  // On frame 30 the tween's own completion comes before the callback appended after it.
  EXPECT_EQ(notes.notes, (Notes{"moved@30", "first@30", "second@45", "scaled@60", "done@75"}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, LaterStepStartsFromWhereTheEarlierOneEnded) {
  SceneNode& node = Node();
  node.SetLocalPosition({0, 0, 0});
  Tweens::NewSequence()
      .Append(Tweens::LocalMove(&node, {1, 0, 0}, 0.5f))
      .Append(Tweens::LocalMove(&node, {0, 1, 0}, 0.5f).SetRelative().SetEase(Ease::Linear));
  // At 0.75 s the linear second move is half done, so y = 0.5. Its start is read when its turn
  // comes: x stays at 1 instead of falling back to the 0 the node had at creation.
  Step(45);
  EXPECT_NEAR(node.LocalPosition().x, 1.0f, 1e-6f);
  EXPECT_NEAR(node.LocalPosition().y, 0.5f, 1e-4f);
  Step(15);
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 1, 0}));
}

TEST_F(SequenceTest, EndlessYoyoSequenceSwingsAndFiresItsCallbackEveryPass) {
  SceneNode& banner = Node("banner");
  banner.SetLocalScale({0.5f, 0.5f, 0.5f});
  int middles = 0;
  bool completed = false;
  Sequence seq = Tweens::NewSequence()
                     .Append(Tweens::Scale(&banner, 1.0f, 0.5f))
                     .InsertCallback(0.25f, [&] { ++middles; })
                     .SetLoops(-1, LoopType::Yoyo)
                     .OnComplete([&] { completed = true; });
  Step(30);
  EXPECT_TRUE(Same(banner.LocalScale(), {1, 1, 1}));
  Step(15);
  // Halfway through the return pass only the bounds are checked, which leaves the result
  // independent of the easing curve.
  EXPECT_GT(banner.LocalScale().x, 0.5f);
  EXPECT_LT(banner.LocalScale().x, 1.0f);
  Step(15);
  EXPECT_TRUE(Same(banner.LocalScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(middles, 2);
  Step(60 * 50);  // 50 s more: 100 passes
  // An even number of passes ends at the starting scale, and the exact match shows that 100 more
  // passes add no drift.
  EXPECT_TRUE(Same(banner.LocalScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(middles, 102);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindEveryStepAndCompleteOnce) {
  SceneNode& node = Node();
  FrameNotes notes;
  Tweens::NewSequence()
      .Append(Tweens::LocalMove(&node, {1, 0, 0}, 0.25f))
      .Append(Tweens::Scale(&node, 2.0f, 0.25f))
      .AppendCallback(notes.At("pass"))
      .SetLoops(2)
      .OnComplete(notes.At("done"));
  Step(29);
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 0, 0}));
  EXPECT_GT(node.LocalScale().x, 1.9f);
  // Frame 30 both fires the callback and shows the start of the second pass, so the end values are
  // not seen on it.
  Step();  // the first pass ends and the next one begins from the start
  EXPECT_TRUE(Same(node.LocalPosition(), {0, 0, 0})) << "the move was not rewound";
  EXPECT_TRUE(Same(node.LocalScale(), {1, 1, 1})) << "the scale was not rewound";
  Step(30);
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 0, 0}));
  EXPECT_TRUE(Same(node.LocalScale(), {2, 2, 2}));
  // Extra frames would reveal a third pass or a second completion.
  Step(10);
  EXPECT_EQ(notes.notes, (Notes{"pass@30", "pass@60", "done@60"}));
}

TEST_F(SequenceTest, DelayAndCallbackOnlySequencesKeepTime) {
  FrameNotes notes;
  // The delay shifts the whole sequence: 0.25 + 0.5 = 0.75 s, frame 45. The returned handle is
  // dropped, and the sequence runs on without it.
  Tweens::NewSequence().AppendInterval(0.5f).AppendCallback(notes.At("half")).SetDelay(0.25f);
  Tweens::NewSequence().OnComplete(notes.At("empty"));
  // A sequence of zero length plays all three loops within the first frame.
  Tweens::NewSequence().AppendCallback(notes.At("at once")).SetLoops(3);
  Step(60);
  EXPECT_EQ(notes.notes, (Notes{"empty@1", "at once@1", "at once@1", "at once@1", "half@45"}));
}

TEST_F(SequenceTest, StepsCanBeAddedOnlyToANewSequenceFromNewTweens) {
  SceneNode& node = Node();
  Tween running = Tweens::LocalMove(&node, {1, 0, 0}, 1.0f);
  Sequence seq = Tweens::NewSequence().AppendInterval(1.0f);
  // One frame starts both the tween and the sequence, which is what makes the two calls below
  // invalid.
  Step();
  // Only the adding is refused; the new scale tween then runs by itself, as the final scale of 2
  // shows.
  seq.Append(Tweens::Scale(&node, 2.0f, 0.1f));
  Tweens::NewSequence().Append(running);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (Notes{"Sequence: steps can be added only before the sequence starts; build it right "
                   "after creating it",
                   "Sequence: the tween has already started or belongs to a sequence; add a newly "
                   "created tween"}));
  Step(70);
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 0, 0})) << "the refused tween still runs alone";
  EXPECT_TRUE(Same(node.LocalScale(), {2, 2, 2}));
}

}  // namespace
}  // namespace rg::test
