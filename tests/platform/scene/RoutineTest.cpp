/*
 * Runs routines on a bare host component and checks when they resume and when they end. Time
 * advances only through Step, so the frame and time of each resumption can be worked out exactly.
 * The last two tests cover routines cut short by their node or by an exception.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Wait.h"
#include "fixtures/SceneFixture.h"
#include "platform/scene/Routine.h"

namespace rg::test {
namespace {

class RoutineTest : public SceneFixture {};

struct Host : Component {};

TEST_F(RoutineTest, HalfSecondWaitAtSixtyFpsFiresOnTheFrameWhoseTimeReachesIt) {
  auto& host = Node().AddComponent<Host>();
  std::int64_t firedFrame = -1;
  double firedAt = -1;
  Step();  // frame 1 at time 0
  host.StartRoutine(Wait::ForSeconds(0.5f, [&] {
    firedFrame = Time::FrameCount();
    firedAt = Time::Now();
  }));
  // Frame n has the time (n - 1) / 60 s. These frames end with frame 30 at about 0.483 s; the next
  // one reaches 0.5 s.
  Step(29);
  EXPECT_EQ(firedFrame, -1) << "fired before 0.5 s had passed";
  Step();
  EXPECT_EQ(firedFrame, 31);
  EXPECT_NEAR(firedAt, 0.5, 1e-6);
}

TEST_F(RoutineTest, RoutineRunsAtOnceUntilItsFirstWaitAndNextFrameWaitsOneFrame) {
  auto& host = Node().AddComponent<Host>();
  std::vector<std::int64_t> frames;
  // The vector comes in as a parameter because a coroutine copies its parameters into its own
  // frame, while a lambda's captures stay in the lambda object and could be gone at the next
  // resumption.
  auto body = [](std::vector<std::int64_t>* out) -> Routine {
    out->push_back(Time::FrameCount());
    co_await NextFrame{};
    out->push_back(Time::FrameCount());
    co_await NextFrame{};
    out->push_back(Time::FrameCount());
  };
  Step();
  host.StartRoutine(body(&frames));
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1}));
  Step(3);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirNodeIsDestroyedOrDeactivated) {
  struct Case {
    const char* name;
    void (*end)(SceneNode&);
  };
  const Case cases[] = {
      {"destroyed", [](SceneNode& n) { Destroy(&n); }},
      {"deactivated", [](SceneNode& n) { n.SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode& node = Node(c.name);
    Ref<SceneNode> ref(&node);
    auto& host = node.AddComponent<Host>();
    int fired = 0;
    host.StartRoutine(Wait::ForSeconds(0.1f, [&] { ++fired; }));
    Step();
    c.end(node);
    Step(20);
    // For the destroyed node `ref` is false by now, so `node` must not be touched.
    if (ref) ref->SetActive(true);  // a deactivated routine stays ended after reactivation
    Step(20);
    EXPECT_EQ(fired, 0);
  }
  EXPECT_EQ(scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  auto& host = Node("h").AddComponent<Host>();
  int fired = 0;
  // Both waits are equally long, so the throwing routine and its neighbour fall due together.
  host.StartRoutine(Wait::ForSeconds(0.05f, [] { throw std::runtime_error("boom"); }));
  host.StartRoutine(Wait::ForSeconds(0.05f, [&] { ++fired; }));
  Step(10);
  EXPECT_TRUE(log.Contains("boom (in routine of Host on 'h')"));
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace rg::test
