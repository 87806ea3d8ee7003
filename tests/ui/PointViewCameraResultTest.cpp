/*
 * Checks that, once a level finishes, its camera leaves its place and frames the result in the
 * viewport rectangle set on the finish viewpoint. For each screen shape the test builds a fresh
 * level, confirms that the camera stands still during play, reports the stage done, and measures
 * the settled view by projecting points of the result's bounding sphere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fixtures/EngineFixture.h"
#include "level_flow/LevelRig.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "ui/PointViewCameraResult.h"

namespace rg::test {
namespace {

// A level with its camera and a finish viewpoint framing a result on the table.
class PointViewCameraResultTest : public EngineFixture {
 protected:
  PointViewCameraResultTest() { Services::Reset(); }
  ~PointViewCameraResultTest() override { Services::Reset(); }

  // Replaces the scene first, because the rig is built into the current one. The raw pointers
  // below are set anew each time, since they point into the scene of the latest call.
  void Build() {
    engine().SetScene(std::make_unique<Scene>("Level", 0));
    rig_ = std::make_unique<LevelRig>(scene(),
                                      LevelOptions{{Stage::None, Stage::FillingBox, Stage::Finish}, 0, false, true});
    SceneNode& cameraNode = rig_->camera->Node();
    cameraNode.SetPosition({0, 2.0f, -1.35f});
    cameraNode.SetRotation(Quat::Euler(36, 0, 0));
    camera_ = &cameraNode.AddComponent<Camera>();
    result_ = &Node("Box");
    result_->SetPosition({0.22f, 0.8f, 0.48f});
    SceneNode& viewpoint = Node("FinishView");
    viewpoint.SetRotation(Quat::Euler(45, -30, 0));
    view_ = &viewpoint.AddComponent<PointViewCameraResult>();
    view_->camera = camera_;
    view_->controllerMoveCamera = rig_->camera;
    view_->result = result_;
    view_->resultOffset = {0, 0.1f, 0};
    view_->resultRadius = 0.25f;
    rig_->camera->pointViewFinish = view_;
  }

  std::unique_ptr<LevelRig> rig_;
  Camera* camera_ = nullptr;
  SceneNode* result_ = nullptr;
  PointViewCameraResult* view_ = nullptr;
};

TEST_F(PointViewCameraResultTest, TheFinishedLevelsCameraShowsTheResultInTheFreePartOfTheScreen) {
  const Vec2 screens[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}};
  for (const Vec2 screen : screens) {
    SCOPED_TRACE(screen.y / screen.x);
    // Set before the level is built, so that the camera works with this aspect from its first
    // frame.
    Input::Queue().SetScreenSize(screen);
    Build();
    StepSeconds(0.6f);  // the first stage
    const Vec3 start = camera_->Node().Position();
    StepSeconds(1.0f);
    EXPECT_EQ(camera_->Node().Position(), start) << "the camera waits for the level's end";
    // Completes the only stage before Finish, which is what releases the camera.
    rig_->Report();
    ASSERT_EQ(rig_->controller->State(), Stage::Finish);
    Step();
    // It must not pull the camera off the finish view.
    rig_->camera->LookAtScene();  // a late request of the play
    StepSeconds(6.0f);

    EXPECT_LT(Quat::Angle(camera_->Node().Rotation(), view_->Node().Rotation()), 0.5f);
    const Vec3 center = result_->Position() + view_->resultOffset;
    const Vec3 middle = camera_->WorldToViewportPoint(center);
    EXPECT_NEAR(middle.x, view_->viewportCenter.x, 0.01f);
    EXPECT_NEAR(middle.y, view_->viewportCenter.y, 0.01f);
    // The sphere's top and side reach the free rectangle's edge in one direction and stay
    // within it in the other.
    const float r = view_->resultRadius;
    const float up = std::fabs(camera_->WorldToViewportPoint(center + camera_->Node().Up() * r).y - middle.y);
    const float side = std::fabs(camera_->WorldToViewportPoint(center + camera_->Node().Right() * r).x - middle.x);
    // Each half extent of the sphere as a share of the rectangle's half size; the larger one
    // decides. Shares of 0.8 upward and 1.0 sideways give 1.0: the sphere touches the sides and
    // has room above.
    const float fill = std::max(up / (view_->viewportSize.y / 2), side / (view_->viewportSize.x / 2));
    EXPECT_NEAR(fill, 1.0f, 0.06f);
  }
}

}  // namespace
}  // namespace rg::test
