/*
 * Tests the subscriber list of Action and the seeded Random generator. Subscribing returns a token
 * that later removes that subscriber, and invoking calls the subscribers in the order they were
 * added. The callbacks write to a shared list of strings, so order and omissions show up in one
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Random.h"

namespace rg {
namespace {

TEST(ActionTest, InvokesSubscribersInOrderAndUnsubscribesByToken) {
  Action<int> action;
  std::vector<std::string> calls;
  action += [&](int v) { calls.push_back("a" + std::to_string(v)); };
  auto token = action += [&](int v) { calls.push_back("b" + std::to_string(v)); };
  action += [&](int v) { calls.push_back("c" + std::to_string(v)); };
  action.Invoke(1);
  action -= token;
  action.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(ActionTest, ChangesDuringAnInvocationApplyFromTheNextOne) {
  Action<> action;
  std::vector<std::string> calls;
  // Declared before the first callback, which captures it by reference, and filled in before
  // Invoke runs.
  ActionToken second = 0;
  action += [&] {
    calls.push_back("first");
    action += [&] { calls.push_back("added"); };
    action -= second;
  };
  second = action += [&] { calls.push_back("second"); };
  action.Invoke();
  // The running invocation still calls "second" although it was just removed, and leaves out
  // "added".
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  action.Invoke();
  // This round subscribes yet another "added", which would first be heard in a third.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(ActionTest, EmptyActionInvokesNothing) {
  Action<> action;
  EXPECT_TRUE(action.Empty());
  action.Invoke();
  auto t = action += [] {};
  action -= t;
  EXPECT_TRUE(action.Empty());
}

TEST(RandomTest, SameSeedSameSequenceAndRangesKeepTheirBounds) {
  Random::Seed(42);
  std::vector<int> first;
  // For integers the upper bound is excluded, so the results are 0, 1 or 2.
  for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 3));
  Random::Seed(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
  bool sawTwo = false;
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    sawTwo |= v == 2;
  }
  // Guards against a range that stops one short: 2 must be reachable.
  EXPECT_TRUE(sawTwo);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // An empty integer range returns its bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace rg
