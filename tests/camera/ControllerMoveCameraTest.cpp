/*
 * Tests how the camera glides to the viewpoint it was last told to look at. The fixture places the
 * dish, cutting board and finish viewpoints on different axes with the camera at the origin, so a
 * wrong goal shows in the position. Each test calls a LookAt method, steps the engine and then
 * checks position, state or orientation. The state names the goal while the camera is under way
 * and returns to None on arrival.
 */
#include <gtest/gtest.h>

#include <functional>

#include "camera/ControllerMoveCamera.h"
#include "fixtures/EngineFixture.h"

namespace rg::test {
namespace {

class ControllerMoveCameraTest : public EngineFixture {
 protected:
  ControllerMoveCameraTest() {
    SceneNode& rig = Node("Rig");
    // The rig stays inactive until the last line of the constructor, so that it goes live with all
    // viewpoints linked and the camera already at the origin, the start pose that LookAtScene goes
    // back to.
    rig.SetActive(false);
    dish = &Node("Dish", &rig).AddComponent<PointViewCameraDish>();
    dish->Node().SetPosition({10, 0, 0});
    board = &Node("Board", &rig).AddComponent<PointViewCameraCuttingBoard>();
    board->Node().SetPosition({0, 0, -4});
    finish = &Node("Finish", &rig).AddComponent<PointViewCamera>();
    finish->Node().SetPosition({0, 8, 0});
    SceneNode& cameraNode = Node("Camera", &rig);
    cameraNode.SetPosition({0, 0, 0});
    cameraNode.AddComponent<TransformStart>();
    camera = &cameraNode.AddComponent<ControllerMoveCamera>();
    camera->pointViewDish = dish;
    camera->pointViewCuttingBoard = board;
    camera->pointViewFinish = finish;
    rig.SetActive(true);
  }
  Vec3 Position() const { return camera->Node().Position(); }

  PointViewCameraDish* dish = nullptr;
  PointViewCameraCuttingBoard* board = nullptr;
  PointViewCamera* finish = nullptr;
  ControllerMoveCamera* camera = nullptr;
};

TEST_F(ControllerMoveCameraTest, TheCameraClosesAShareOfTheRemainingDistanceThatDependsOnlyOnTheTimeGone) {
  struct Case {
    const char* name;
    float dt;
    int frames;
    float expectedX;
  };
  // Remaining distance after t seconds: 10 * 0.95^(60 t), 5 % of the way per 60th of a second.
  const std::vector<Case> cases = {
      {"one frame of 0.1 s", 0.1f, 1, 2.6491f},
      {"two frames of 0.1 s", 0.1f, 2, 4.5964f},
      {"twelve frames of 1/60 s, as two of 0.1 s", 1.0f / 60, 12, 4.5964f},
      {"a frame of 0.25 s", 0.25f, 1, 5.3671f},
      {"a frame at the 1/3 s cap", 1.0f, 1, 6.4151f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from the origin, or the distance left by the case before would spoil
    // the expected value.
    camera->Node().SetPosition({0, 0, 0});
    camera->LookAtDish();
    Step(c.frames, c.dt);
    EXPECT_NEAR(Position().x, c.expectedX, 1e-4f);
    EXPECT_NEAR(Position().y, 0.0f, 1e-6f);
  }
}

TEST_F(ControllerMoveCameraTest, ArrivalWithinTheThresholdClearsTheStateWithoutSnapping) {
  // 0.004 from the dish is inside the arrival distance and 0.006, used further down, is outside
  // it. The camera must stop where it is and not jump to exactly 10.
  camera->Node().SetPosition({10.004f, 0, 0});
  camera->LookAtDish();
  Step();
  EXPECT_EQ(camera->GetState(), ControllerMoveCamera::State::None);
  EXPECT_FLOAT_EQ(Position().x, 10.004f);

  // Asking again every frame while there keeps it there.
  for (int i = 0; i < 3; ++i) {
    camera->LookAtDish();
    Step();
    EXPECT_EQ(camera->GetState(), ControllerMoveCamera::State::None);
    EXPECT_FLOAT_EQ(Position().x, 10.004f);
  }

  // Just outside the threshold it still moves.
  camera->Node().SetPosition({10.006f, 0, 0});
  camera->LookAtDish();
  Step(1, 0.1f);
  EXPECT_EQ(camera->GetState(), ControllerMoveCamera::State::LookAtDish);
  // 0.006 * 0.7351 = 0.0044 is left after 0.1 s.
  EXPECT_NEAR(Position().x, 10.0044f, 1e-5f);
}

TEST_F(ControllerMoveCameraTest, EveryStateHeadsForItsOwnGoalAndStopsThere) {
  using State = ControllerMoveCamera::State;
  struct Case {
    std::function<void(ControllerMoveCamera&)> call;
    State state;
    Vec3 goal;
  };
  // The cases run in sequence, each from where the last one ended. LookAtScene stands last because
  // the camera has to be away from its start pose for the return to mean anything.
  const std::vector<Case> cases = {
      {[](ControllerMoveCamera& c) { c.LookAtCuttingBoard(); }, State::LookAtCuttingBoard, {0, 0, -4}},
      {[](ControllerMoveCamera& c) { c.LookAtDish(); }, State::LookAtDish, {10, 0, 0}},
      {[](ControllerMoveCamera& c) { c.LookAtFinish(); }, State::LookAtFinish, {0, 8, 0}},
      {[](ControllerMoveCamera& c) { c.LookAtScene(); }, State::LookAtScene, {0, 0, 0}},  // the start pose
  };
  for (const auto& c : cases) {
    c.call(*camera);
    EXPECT_EQ(camera->GetState(), c.state);
    // 200 frames of 1/30 s leave 0.9025^200 of the distance, far below the arrival distance, so
    // the camera has time to arrive from any of the goals.
    Step(200, 1.0f / 30.0f);
    EXPECT_EQ(camera->GetState(), ControllerMoveCamera::State::None);
    EXPECT_LE(Vec3::Distance(Position(), c.goal), ControllerMoveCamera::kArrivalDistance);
  }
  // A moving viewpoint is followed.
  camera->LookAtDish();
  // Moved after the call: the goal has to be read from the viewpoint while the camera travels, as
  // a position stored by LookAtDish would lead to the old place.
  dish->Node().SetPosition({0, -6, 0});
  Step(200, 1.0f / 30.0f);
  EXPECT_LE(Vec3::Distance(Position(), {0, -6, 0}), ControllerMoveCamera::kArrivalDistance);
}

TEST_F(ControllerMoveCameraTest, TheOrientationIsLeftAlone) {
  Quat turned = Quat::Euler(10, 20, 0);
  camera->Node().SetRotation(turned);
  camera->LookAtFinish();
  Step(10, 0.1f);
  // The dot product of two unit quaternions is 1 when they are the same rotation, so this allows
  // only rounding error while the camera travels.
  EXPECT_GT(Quat::Dot(camera->Node().Rotation(), turned), 0.999999f);
}

}  // namespace
}  // namespace rg::test
