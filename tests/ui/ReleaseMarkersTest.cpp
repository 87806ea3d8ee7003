/*
 * Checks which release points the gripper reports as a destination for the object it carries. The
 * first test builds a plain point, a cutting board and a point under a dish, then holds six kinds
 * of object in turn and asks CarriesObjectFor() about each point. The second keeps one cube and
 * one plain point and varies the gripper state instead. Both go through Hold(), which puts an
 * object in the claws without playing out a real grab, so the answer depends on the object, the
 * point and the state set by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "food/CuttingBoard.h"
#include "food/Dish.h"
#include "food/GratedFoodObject.h"
#include "food/PreparedFoodObject.h"
#include "food/SliceableFoodObject.h"
#include "movable/MovableRig.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"

namespace rg::test {
namespace {

using State = GripPoint::State;

// Which release points a carried object marks: the gripper's rules for foods, cans and rolls.
class ReleaseMarkersTest : public MovableRig {
 protected:
  ReleaseMarkersTest() { app::RegisterAllTypes(); }  // the subsystems' gripper cases

  PointRelease* MakeBoard(const char* name, Vec3 at) {
    auto n = Detached(name);
    n->SetLocalPosition(at);
    n->AddComponent<BoxCollider>().SetSize({0.3f, 0.05f, 0.3f});
    PointRelease* board = &n->AddComponent<CuttingBoardRelease>();
    // The raw pointer is taken before this call because `n` is moved away here and must not be
    // used afterwards.
    Wake(scene(), std::move(n));
    return board;
  }
  // A release point on a plate that is a dish.
  PointRelease* MakeDishRelease(const char* name, Vec3 at) {
    auto n = Detached(name);
    n->SetLocalPosition(at);
    n->AddComponent<Dish>();
    SceneNode& point = n->CreateChild("PlateRelease");
    point.AddComponent<BoxCollider>().SetSize({0.3f, 0.05f, 0.3f});
    PointRelease* release = &point.AddComponent<PointRelease>();
    Wake(scene(), std::move(n));
    return release;
  }
  // The gripper holding `object` in `state`.
  void Hold(IMovedObject& object, State state) {
    // Going back to None first gives each call the same starting point, whatever state the last
    // one left. The wanted state is set last, once the object is known to be the current one.
    gripPoint->SetState(State::None);
    gripPoint->ReadyToGrab(&object);
    // A failed ASSERT leaves this helper but not the test that called it, so callers must check
    // HasFatalFailure() after Hold().
    ASSERT_EQ(gripPoint->CurrentObject(), &object);
    gripPoint->SetState(state);
  }
};

TEST_F(ReleaseMarkersTest, ACarriedObjectMarksOnlyThePlacesItMayGo) {
  PointRelease* plain = MakeRelease("Pad", {2, 0.5f, 0});
  PointRelease* board = MakeBoard("Board", {-2, 0.5f, 0});
  PointRelease* dish = MakeDishRelease("Plate", {0, 0.5f, -2});
  struct Case {
    const char* what;
    // A factory rather than an object, so each one is created when its row is reached. Objects of
    // earlier rows are not removed here, which is why the rows use different z positions, 0 to 5.
    std::function<IMovedObject*()> make;
    bool onPlain, onBoard, onDish;
  };
  const std::vector<Case> cases = {
      {"a cube",
       [this] {
         return MakeObject<MovedObject>("Cube", {0, 3, 0});
       },
       true, true, true},
      {"a whole food, to be sliced",
       [this] {
         return MakeObject<SliceableFoodObject>("Tomato", {0, 3, 1});
       },
       false, true, false},
      {"a prepared food",
       [this] {
         return MakeObject<PreparedFoodObject>("Bun", {0, 3, 2});
       },
       true, false, true},
      {"a spray can",
       [this] {
         return MakeObject<SprayObject>("Can", {0, 3, 3});
       },
       false, false, false},
      {"a tape roll",
       [this] {
         return MakeObject<ScotchObject>("Roll", {0, 3, 4});
       },
       false, false, false},
      {"a block of cheese, to be grated over the dish",
       [this] {
         return MakeObject<GratedFoodObject>("Cheese", {0, 3, 5});
       },
       false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IMovedObject* object = c.make();
    for (const State state : {State::Raise, State::ReadyToRelease}) {
      Hold(*object, state);
      if (HasFatalFailure()) return;
      EXPECT_EQ(gripPoint->CarriesObjectFor(*plain), c.onPlain);
      EXPECT_EQ(gripPoint->CarriesObjectFor(*board), c.onBoard);
      EXPECT_EQ(gripPoint->CarriesObjectFor(*dish), c.onDish);
    }
  }
}

TEST_F(ReleaseMarkersTest, NothingIsMarkedBeforeTheGrabOrOnceTheReleaseStarts) {
  PointRelease* plain = MakeRelease("Pad", {2, 0.5f, 0});
  MovedObject* cube = MakeObject<MovedObject>("Cube", {0, 3, 0});
  EXPECT_FALSE(gripPoint->CarriesObjectFor(*plain)) << "empty claws";
  // None comes with an object too: Hold() has already confirmed the cube as current, so here the
  // state alone must keep the point unmarked.
  for (const State state : {State::ReadyToGrab, State::TryStartGrab, State::Grab, State::Release, State::None}) {
    SCOPED_TRACE(static_cast<int>(state));
    Hold(*cube, state);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(gripPoint->CarriesObjectFor(*plain));
  }
}

}  // namespace
}  // namespace rg::test
