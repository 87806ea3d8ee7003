/*
 * Runs tweens frame by frame in a scene and compares node transforms, an opacity and plain floats
 * with worked-out values. A test starts tweens through Tweens, shapes them with chained setters
 * and then calls Step, which runs frames of kDt (60 a second) or of a length passed to it. The
 * frame counts rest on that rate: half a second is 30 frames, so an end value is due in frame 30
 * and not in frame 29. Callback order and failures are read back from FrameNotes and the fixture's
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "fixtures/SceneFixture.h"
#include "platform/tween/TweenProbe.h"

namespace rg::test {
namespace {

class TweenTest : public SceneFixture {
 protected:
  // A child under a moved, turned and scaled parent, so that world and local values differ.
  SceneNode& Subject() {
    // The parent's scale turns the child's local offset of 1 into a world offset of 2, so a tween
    // that mixed up world and local values would miss its end.
    SceneNode& parent = Node("parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    SceneNode& node = Node("subject", &parent);
    node.SetLocalPosition({0, 0, 1});
    node.SetLocalEulerAngles({0, 45, 0});
    node.SetLocalScale({1, 1, 1});
    return node;
  }
};

// World values pass through the parent's turn and scale and pick up rounding, so they are compared
// within a small distance. Same is for local values, which must be hit exactly.
bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return (a - b).SqrMagnitude() < eps * eps; }
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Tighter than Quat's ==, which cannot tell the last frame of a turn from its end.
bool Near(Quat a, Quat b) {
  // q and -q are the same rotation. A negative dot product means the signs are opposite, so b is
  // flipped before the parts are compared.
  const float s = Quat::Dot(a, b) < 0 ? -1.0f : 1.0f;
  return std::fabs(a.x - s * b.x) < 1e-5f && std::fabs(a.y - s * b.y) < 1e-5f && std::fabs(a.z - s * b.z) < 1e-5f &&
         std::fabs(a.w - s * b.w) < 1e-5f;
}

TEST_F(TweenTest, EachKindEndsOnItsExactEndValueOnTheFrameItsDurationRunsOut) {
  struct Target {
    SceneNode* node;
    FadeProbe* fade;
    float value;
    // World position before the tween starts; the y-only case needs it to show that x and z stayed
    // put.
    Vec3 startWorld;
  };
  struct Case {
    const char* name;
    float duration;
    std::function<Tween(Target&)> start;
    std::function<bool(const Target&)> atEnd;
    bool inactive = false;
  };
  const Quat q = Quat::Euler(10, 20, 30);
  const Case cases[] = {
      {"move (world)", 0.5f,
       [](Target& t) {
         return Tweens::Move(t.node, {4, 5, 6}, 0.5f);
       },
       [](const Target& t) {
         return Near(t.node->Position(), {4, 5, 6});
       }},
      {"move world y only", 0.25f, [](Target& t) { return Tweens::MoveY(t.node, -3, 0.25f); },
       [](const Target& t) {
         Vec3 p = t.node->Position();
         return Near(p, {t.startWorld.x, -3, t.startWorld.z});
       }},
      {"local move", 1.0f,
       [](Target& t) {
         return Tweens::LocalMove(t.node, {1, -2, 3}, 1.0f);
       },
       [](const Target& t) {
         return Same(t.node->LocalPosition(), {1, -2, 3});
       }},
      {"rotate to a quaternion", 0.5f, [q](Target& t) { return Tweens::Rotate(t.node, q, 0.5f); },
       [q](const Target& t) { return Near(t.node->Rotation(), q); }},
      {"rotate to Euler angles", 0.5f,
       [](Target& t) {
         return Tweens::Rotate(t.node, Vec3{0, 270, 0}, 0.5f);
       },
       [](const Target& t) { return Near(t.node->Rotation(), Quat::Euler(0, 270, 0)); }},
      {"local rotate to a quaternion", 0.1f, [q](Target& t) { return Tweens::LocalRotate(t.node, q, 0.1f); },
       [q](const Target& t) { return Near(t.node->LocalRotation(), q); }},
      {"local rotate to Euler zero", 0.5f,
       [](Target& t) {
         return Tweens::LocalRotate(t.node, Vec3{0, 0, 0}, 0.5f);
       },
       [](const Target& t) { return Near(t.node->LocalRotation(), Quat::Identity()); }},
      {"scale", 0.5f,
       [](Target& t) {
         return Tweens::Scale(t.node, Vec3{2, 3, 4}, 0.5f);
       },
       [](const Target& t) {
         return Same(t.node->LocalScale(), {2, 3, 4});
       }},
      {"uniform scale of an inactive node", 0.5f, [](Target& t) { return Tweens::Scale(t.node, 0.0f, 0.5f); },
       [](const Target& t) {
         return Same(t.node->LocalScale(), {0, 0, 0});
       },
       true},
      {"fade", 1.0f, [](Target& t) { return Tweens::Fade(t.fade, 0.0f, 1.0f); },
       [](const Target& t) { return t.fade->alpha == 0.0f; }},
      {"float", 0.5f,
       [](Target& t) {
         // The tween reads its start through the getter, so the 3 must be stored first. Both
         // lambdas refer to the caller's Target, which lives until the loop below has run the
         // tween to its end.
         t.value = 3;
         return Tweens::To([&t] { return t.value; }, [&t](float v) { t.value = v; }, 7, 0.5f);
       },
       [](const Target& t) { return t.value == 7.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode& node = Subject();
    if (c.inactive) node.SetActive(false);
    Target target{&node, &node.AddComponent<FadeProbe>(), 0, node.Position()};
    int completed = 0;
    Tween tween = c.start(target).OnComplete([&] { ++completed; });
    // Rounded rather than cut off, since a float quotient can fall just below the whole number:
    // 0.1 / kDt is meant to be 6, but 5.999 would be cut to 5.
    const int frames = static_cast<int>(std::lround(c.duration / kDt));
    Step(frames - 1);
    // With the default ease, frame 29 of 30 leaves (1/30) squared, about 0.1 percent, of the way
    // to go. That gap must still count as not arrived, hence the tight comparisons above.
    EXPECT_FALSE(c.atEnd(target)) << "at the end a frame early";
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_TRUE(c.atEnd(target));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completed, 1);
    Step(10);
    EXPECT_TRUE(c.atEnd(target)) << "moved after its end";
    EXPECT_EQ(completed, 1);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEachEaseShapesTheMidpoint) {
  struct Case {
    const char* name;
    bool setEase;
    Ease ease;
    float midpoint;  // value halfway through a move from 0 to 1
  };
  // Halfway, in-quad gives 0.5 squared = 0.25, out-quad 1 - 0.25 = 0.75 and out-cubic 1 - 0.125 =
  // 0.875. Out-back is already past 1 here and has to come back to it by the end.
  const Case cases[] = {
      {"default", false, Ease::Linear, 0.75f},      {"linear", true, Ease::Linear, 0.5f},
      {"in-quad", true, Ease::InQuad, 0.25f},       {"out-quad", true, Ease::OutQuad, 0.75f},
      {"in-out-quad", true, Ease::InOutQuad, 0.5f}, {"out-cubic", true, Ease::OutCubic, 0.875f},
      {"in-out-sine", true, Ease::InOutSine, 0.5f}, {"out-back overshoots", true, Ease::OutBack, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode& node = Node();
    Tween t = Tweens::LocalMove(&node, {1, 0, 0}, 1.0f);
    // The default case skips this, so its Ease::Linear has no effect; if applied, it would give
    // 0.5 instead of 0.75.
    if (c.setEase) t.SetEase(c.ease);
    Step(2, 0.25f);
    EXPECT_NEAR(node.LocalPosition().x, c.midpoint, 1e-5f);
    Step(2, 0.25f);
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
  }
}

TEST_F(TweenTest, EveryEaseRunsFromZeroToOne) {
  // Walks the enum by number, so it relies on Linear being first, InOutBack last and no gaps
  // between; an ease added after InOutBack would not be checked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBack); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f);
  }
}

TEST_F(TweenTest, RotationToEulerAnglesTakesTheShorterArc) {
  struct Case {
    const char* name;
    Vec3 from, to;
    Quat halfway;
  };
  // From 10 to 350 degrees the short way is 20 degrees through zero, so halfway is no turn at all;
  // the long way would stand at 180.
  const Case cases[] = {
      {"across zero", {0, 10, 0}, {0, 350, 0}, Quat::Identity()},
      {"three quarters is a quarter back", {0, 0, 0}, {0, 270, 0}, Quat::Euler(0, -45, 0)},
      {"about x", {30, 0, 0}, {-30, 0, 0}, Quat::Identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode& node = Node();
    node.SetEulerAngles(c.from);
    Tweens::Rotate(&node, c.to, 1.0f).SetEase(Ease::Linear);
    Step(2, 0.25f);
    // The squared dot product is 1 for equal rotations whatever their signs; above 0.99999 means
    // within about 0.4 degrees.
    EXPECT_GT(Quat::Dot(node.Rotation(), c.halfway) * Quat::Dot(node.Rotation(), c.halfway), 0.99999f)
        << "halfway at " << node.EulerAngles().x << ", " << node.EulerAngles().y;
    Step(2, 0.25f);
    EXPECT_TRUE(node.Rotation() == Quat::Euler(c.to));
  }
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndEndlessLoopsNeverComplete) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> samples;  // x after each further half second of a 1 s linear move 0 -> 1
    bool completes;
  };
  // The loop count includes the first pass: two loops of 1 s end after 2 s, at the fourth sample.
  // On the border between passes a restart already shows the next start, hence 0 and not 1 at the
  // second sample. The repeated last sample shows that the value then rests.
  const Case cases[] = {
      {"restart twice", 2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, true},
      {"yoyo twice ends at the start", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, true},
      {"yoyo three times ends at the end", 3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, true},
      {"endless yoyo", -1, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode& node = Node();
    int completed = 0;
    Tween t = Tweens::LocalMove(&node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completed;
    });
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      Step(2, 0.25f);
      seen.push_back(node.LocalPosition().x);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.samples[i], 1e-5f) << i;
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(t.IsActive(), !c.completes);
  }
}

TEST_F(TweenTest, EndlessYoyoKeepsSwingingOverManyLoops) {
  SceneNode& node = Node();
  bool completed = false;
  Tween t =
      Tweens::LocalMove(&node, {1, 0, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  int turns = 0;
  float last = 0, lastStep = 0;
  for (int frame = 0; frame < 6000; ++frame) {  // 100 s: 200 passes
    Step();
    const float x = node.LocalPosition().x;
    const float step = x - last;
    // A negative product means the direction changed since the last real movement. Frames without
    // movement leave lastStep alone, so a pause at a turning point does not hide the turn.
    if (step * lastStep < 0) ++turns;
    if (step != 0) lastStep = step;
    last = x;
    ASSERT_GE(x, 0.0f);
    ASSERT_LE(x, 1.0f);
  }
  // 200 passes have 199 borders between them, and the check leaves room for one turn less.
  EXPECT_GE(turns, 198);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStartsAfterItsDelay) {
  SceneNode& node = Node();
  node.SetLocalPosition({1, 0, 0});
  // Delay and move take 30 frames each, so frame 29 is still delay and frame 60 is the end: the
  // start read after the delay plus the offset, (5,0,0) + (0,2,0). A start read at creation would
  // end at (1,2,0).
  Tweens::LocalMove(&node, {0, 2, 0}, 0.5f).SetRelative().SetDelay(0.5f);
  Step(15);
  node.SetLocalPosition({5, 0, 0});  // moved by hand during the delay
  Step(14);
  EXPECT_TRUE(Same(node.LocalPosition(), {5, 0, 0})) << "touched during its delay";
  Step(31);
  EXPECT_TRUE(Same(node.LocalPosition(), {5, 2, 0}));
}

TEST_F(TweenTest, RelativeTweensOffsetTheirStart) {
  SceneNode& node = Node();
  node.SetLocalPosition({1, 1, 1});
  node.SetLocalScale({2, 2, 2});
  node.SetLocalEulerAngles({0, 90, 0});
  Tweens::LocalMove(&node, {0, -1, 0}, 0.5f).SetRelative();
  Tweens::Scale(&node, 1.0f, 0.5f).SetRelative();
  Tweens::LocalRotate(&node, Vec3{90, 0, 0}, 0.5f).SetRelative();
  StepSeconds(0.5f);
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 0, 1}));
  EXPECT_TRUE(Same(node.LocalScale(), {3, 3, 3}));
  // The offset multiplies on the right, so the turn about x is made about the node's own, already
  // rotated axis; the other order would give a different rotation.
  EXPECT_TRUE(node.LocalRotation() == Quat::Euler(0, 90, 0) * Quat::Euler(90, 0, 0));
}

TEST_F(TweenTest, TweenCreatedInACallbackStartsWithTheNextFrame) {
  SceneNode& node = Node();
  Tween second;
  // This runs inside frame 30. The tween it makes must wait for frame 31, the first of its own 30,
  // where a linear move from 1 to 2 has gone 1/30 of the way.
  Tweens::LocalMove(&node, {1, 0, 0}, 0.5f).OnComplete([&] {
    second = Tweens::LocalMove(&node, {2, 0, 0}, 0.5f).SetEase(Ease::Linear);
  });
  Step(30);
  ASSERT_TRUE(second.IsActive());
  EXPECT_TRUE(Same(node.LocalPosition(), {1, 0, 0})) << "the new tween ran in the frame it was made";
  Step();
  EXPECT_NEAR(node.LocalPosition().x, 1.0f + kDt / 0.5f, 1e-5f);
  Step(29);
  EXPECT_TRUE(Same(node.LocalPosition(), {2, 0, 0}));
}

TEST_F(TweenTest, LaterTweenOfTheSameValueDecidesTheEnd) {
  SceneNode& node = Node();
  Tweens::LocalMove(&node, {1, 0, 0}, 0.5f);
  // Both tweens end in the same frame on different positions, so x must end at exactly 0, with
  // nothing left of the first one's 1.
  Tweens::LocalMove(&node, {0, -0.4f, 0}, 0.5f);
  StepSeconds(0.5f);
  EXPECT_TRUE(Same(node.LocalPosition(), {0, -0.4f, 0}));
}

TEST_F(TweenTest, FailingCallbacksAreLoggedAndTheOthersGoOn) {
  SceneNode& node = Node();
  FrameNotes notes;
  Tweens::LocalMove(&node, {1, 0, 0}, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::LocalMove(&node, {2, 0, 0}, 0.1f).OnComplete(notes.At("second"));
  // A throwing step must not end the sequence: the interval still runs and the last callback comes
  // at frame 6, after 0.1 s.
  Tweens::NewSequence()
      .AppendCallback([] { throw std::logic_error("bad step"); })
      .AppendInterval(0.1f)
      .AppendCallback(notes.At("after the bad step"));
  float value = 0;
  Tween throwing = Tweens::To([&] { return value; },
                              [&](float v) {
                                // Out-quad gives about 0.31 after one of the six frames and 0.56
                                // after two, so this throws before the moves complete, and its
                                // error is logged ahead of "boom". The error is expected once,
                                // since the tween stops instead of trying again in the next frame.
                                if (v > 0.5f) throw std::runtime_error("setter");
                                value = v;
                              },
                              1.0f, 0.1f);
  Step(10);
  EXPECT_EQ(notes.notes, (std::vector<std::string>{"second@6", "after the bad step@6"}));
  EXPECT_FALSE(throwing.IsActive()) << "a setter that throws stops its tween";
  const auto errors = log.Texts(LogLevel::Error);
  EXPECT_EQ(errors, (std::vector<std::string>{"Tween callback failed: bad step", "Tween callback failed: setter",
                                              "Tween callback failed: boom"}));
}

}  // namespace
}  // namespace rg::test
