#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hand/SandboxLevel.h"
#include "hand/Target.h"
#include "movable/PointHint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "ui/InteractButtonView.h"

namespace rg::test {
namespace {

// The shipped sandbox seen from its camera: the claw in front of a cube, hiding its top,
// yet too far from it for the gripper's volume to touch it.
class GripperSightTest : public SandboxFixture {
 protected:
  // Where the gripper must stand, at its resting height, to lie on the camera's line of
  // sight to the middle of `object`: its claw hangs over the object's front half.
  Vec3 InFrontOf(const MovedObject& object) {
    const Vec3 eye = Camera::Main(scene())->Node().Position();
    const Vec3 middle = object.Node().Position();
    const float gripY = grip->Node().Position().y;
    const Vec3 on = eye + (middle - eye) * ((eye.y - gripY) / (eye.y - middle.y));
    return {on.x, gripY, on.z};
  }
  // How far the gripper's volume is from touching the cube (its box).
  float GapToCube() const {
    const Vec3 d = grip->Node().Position() - cube->Node().Position();
    const Vec3 outside{std::max(std::abs(d.x) - kCubeHalf, 0.0f), std::max(std::abs(d.y) - kCubeHalf, 0.0f),
                       std::max(std::abs(d.z) - kCubeHalf, 0.0f)};
    return outside.Magnitude() - grip->Node().GetComponent<SphereCollider>()->Radius();
  }
  // Sends the target there and waits until the arm has brought the gripper within a
  // millimetre of it; false when it never did.
  bool BringGripTo(Vec3 place) {
    Target* target = ControllerHand::Instance()->GetTarget();
    target->body()->SetPosition({place.x, target->Node().Position().y, place.z});
    target->body()->SetVelocity(Vec3::Zero());
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      const Vec3 at = grip->Node().Position();
      if (Vec3::Distance({at.x, 0, at.z}, {place.x, 0, place.z}) < 0.001f) return true;
    }
    return false;
  }
  const Outline& OutlineOf(const MovedObject& object) {
    return *object.GetPointHint()->Node().GetComponentInParent<Outline>();
  }

  static constexpr float kCubeHalf = 0.05f;
};

TEST_F(GripperSightTest, ACubeTheClawHidesIsOfferedAndLitBeforeTheTap) {
  const Vec3 place = InFrontOf(*cube);
  ASSERT_TRUE(BringGripTo(place));
  // Out of the volume's reach: only what the player sees can offer the cube.
  ASSERT_GT(GapToCube(), 0.02f);
  Step();  // the offer follows the claw's pose as the frame before drew it
  EXPECT_EQ(grip->state(), State::ReadyToGrab);
  EXPECT_EQ(grip->CurrentObject(), cube);
  EXPECT_TRUE(grip->HasActionInteract());
  EXPECT_TRUE(InteractButtonView::Of(*grip).armed);
  EXPECT_EQ(OutlineOf(*cube).Color(), grip->colorSelectObject);
  EXPECT_FLOAT_EQ(OutlineOf(*cube).Width(), 4.0f);

  // The tap takes the cube the claw was seen on.
  Tap();
  EXPECT_TRUE(StepUntil(State::Raise, 3.0));
  EXPECT_EQ(grip->CurrentObject(), cube);
}

TEST_F(GripperSightTest, MovingTheClawOffTheCubeWithdrawsTheOffer) {
  const Vec3 place = InFrontOf(*cube);
  ASSERT_TRUE(BringGripTo(place));
  Step();
  ASSERT_EQ(grip->CurrentObject(), cube);
  ASSERT_TRUE(BringGripTo(place + Vec3(-0.3f, 0, 0)));
  Step();
  EXPECT_EQ(grip->state(), State::None);
  EXPECT_EQ(grip->CurrentObject(), nullptr);
  EXPECT_FALSE(grip->HasActionInteract());
  EXPECT_FALSE(InteractButtonView::Of(*grip).armed);
  EXPECT_NE(OutlineOf(*cube).Color(), grip->colorSelectObject);
}

}  // namespace
}  // namespace rg::test
