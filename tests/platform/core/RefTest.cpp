// A Ref sees its object die however it was copied, moved or assigned, and the shared liveness
// flag lives exactly as long as its last holder (the sanitizer build reports a flag freed too
// early as a use after free and one never freed as a leak).
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/core/Action.h"
#include "platform/core/Ref.h"

namespace rg::test {
namespace {

struct Thing : Object {
  int value = 7;
};

TEST(RefTest, EveryCopyMoveAndAssignmentSeesTheObjectDie) {
  auto thing = std::make_unique<Thing>();
  Ref<Thing> original(thing.get());
  Ref<Thing> copied(original);
  Ref<Thing> movedFrom(original);
  Ref<Thing> moved(std::move(movedFrom));
  Ref<Thing> assigned;
  assigned = copied;
  Ref<Thing> selfAssigned(original);
  selfAssigned = *&selfAssigned;
  Ref<Object> widened(original);
  for (const Ref<Thing>* r : {&original, &copied, &moved, &assigned, &selfAssigned}) ASSERT_EQ(r->get(), thing.get());
  EXPECT_EQ(moved->value, 7);
  EXPECT_EQ(widened.get(), thing.get());

  copied.reset();
  EXPECT_EQ(copied.get(), nullptr);
  EXPECT_EQ(original.get(), thing.get());  // one holder letting go leaves the others be

  thing.reset();
  for (const Ref<Thing>* r : {&original, &moved, &assigned, &selfAssigned}) EXPECT_EQ(r->get(), nullptr);
  EXPECT_FALSE(widened);
  Ref<Thing> copiedAfterDeath(original);
  EXPECT_EQ(copiedAfterDeath.get(), nullptr);
}

TEST(RefTest, SubscriptionsAndRefsShareTheFlagWithTheirOwner) {
  Action<> action;
  int calls = 0;
  auto owner = std::make_unique<Thing>();
  Ref<Thing> ref;
  ref = Ref<Thing>(owner.get());
  action.Add(*owner, [&calls] { ++calls; });
  action.Invoke();
  owner.reset();
  action.Invoke();  // the owner is gone: its subscription is not called
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(action.Count(), 0u);
}

}  // namespace
}  // namespace rg::test
