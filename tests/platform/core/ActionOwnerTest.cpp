#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/core/Action.h"

namespace rg::test {
namespace {

class ActionOwnerTest : public SceneFixture {};

struct Listener : Component {
  int heard = 0;
};

TEST_F(ActionOwnerTest, SubscriptionEndsWithItsComponent) {
  Action<int> action;
  auto& kept = Node("kept").AddComponent<Listener>();
  auto& doomed = Node("doomed").AddComponent<Listener>();
  int doomedHeard = 0;  // outlives the component, to see whether its callback still runs
  action.Add(kept, [&kept](int v) { kept.heard += v; });
  action.Add(doomed, [&doomedHeard](int v) { doomedHeard += v; });
  action.Invoke(1);
  Destroy(&doomed.Node());
  action.Invoke(10);  // destruction takes effect at the end of the frame
  Step();
  action.Invoke(100);
  EXPECT_EQ(kept.heard, 111);
  EXPECT_EQ(doomedHeard, 11);
  EXPECT_EQ(action.Count(), 1u);
}

TEST_F(ActionOwnerTest, RespawnedSubscribersDoNotGrowTheList) {
  Action<> action;
  action += [] {};  // a subscription without an owner stays
  for (int round = 0; round < 50; ++round) {
    auto& listener = Node("spawn").AddComponent<Listener>();
    action.Add(listener, [&listener] { ++listener.heard; });
    action.Invoke();
    Destroy(&listener.Node());
    Step();
  }
  EXPECT_EQ(action.Count(), 1u);
  auto& last = Node("last").AddComponent<Listener>();
  action.Add(last, [&last] { ++last.heard; });
  action.Invoke();
  EXPECT_EQ(last.heard, 1);
  EXPECT_EQ(action.Count(), 2u);
}

}  // namespace
}  // namespace rg::test
