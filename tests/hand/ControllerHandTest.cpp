#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/HandRig.h"
#include "hand/PanelMoving.h"
#include "hand/Staging.h"
#include "hand/Target.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/solvers/ChainIKSolver.h"
#include "platform/widgets/Joystick.h"

namespace rg::test {
namespace {

// Records what the stick sends to a box wing.
class FakeBone : public Component, public IWingBone {
 public:
  void Move(Vec3 direction, std::function<void(Vec3)> endMove) override {
    directions.push_back(direction);
    EXPECT_TRUE(static_cast<bool>(endMove));
  }
  std::vector<Vec3> directions;
};

// A hand with its gripper, a target below it (a free body without gravity), an arm solver,
// an on-screen stick, a flat panel turned 90 degrees about y and a sphere panel.
class ControllerHandTest : public EngineFixture {
 protected:
  ControllerHandTest() {
    auto stickRoot = Detached("Stick");
    stick = &stickRoot->AddComponent<Joystick>();
    Wake(scene(), std::move(stickRoot));

    auto handRoot = Detached("Hand");
    hand = &handRoot->AddComponent<ControllerHand>();
    SceneNode& base = handRoot->CreateChild("Base");
    solver = &base.AddComponent<ChainIKSolver>();
    SceneNode& grip = base.CreateChild("Grip");
    hand->gripPoint = &grip.AddComponent<GripPoint>();
    SceneNode& targetNode = handRoot->CreateChild("Target");
    targetNode.SetActive(false);  // found among inactive descendants too
    body = &targetNode.AddComponent<RigidBody>();
    body->SetUseGravity(false);
    targetNode.AddComponent<SphereCollider>().SetRadius(0.02f);
    target = &targetNode.AddComponent<Target>();
    target->gripPoint = hand->gripPoint;
    Wake(scene(), std::move(handRoot));

    flat = MakePanel("FlatPanel", PanelMoving::TypeSurface::Panel, {0, -5, 0});
    flat->Node().SetEulerAngles({0, 90, 0});
    sphere = MakePanel("SpherePanel", PanelMoving::TypeSurface::Sphere, {3, -3, 0});
    Step(1);
    target->Node().SetActive(true);
    Step(1);
  }
  PanelMoving* MakePanel(const char* name, PanelMoving::TypeSurface type, Vec3 at) {
    auto n = Detached(name);
    n->SetLayer(ProjectLayers::kUtils);
    n->SetLocalPosition(at);
    n->AddComponent<BoxCollider>();
    PanelMoving* p = &n->AddComponent<PanelMoving>();
    p->typeSurface = type;
    Wake(scene(), std::move(n));
    return p;
  }
  void Touch(PanelMoving* panel) {
    Collision c;
    c.collider = panel->Node().GetComponent<Collider>();
    target->OnCollisionStay(c);
  }

  ProjectLayers layers;
  Joystick* stick = nullptr;
  ControllerHand* hand = nullptr;
  ChainIKSolver* solver = nullptr;
  RigidBody* body = nullptr;
  Target* target = nullptr;
  PanelMoving* flat = nullptr;
  PanelMoving* sphere = nullptr;
};

TEST_F(ControllerHandTest, WiresTheGripperAndOffersTheStick) {
  EXPECT_EQ(ControllerHand::Instance(), hand);
  EXPECT_EQ(hand->GetTarget(), target);
  EXPECT_EQ(hand->gripPoint->GetTarget(), target);
  EXPECT_EQ(hand->Solver(), solver);
  stick->Hold({0.5f, -0.25f});
  EXPECT_TRUE(ControllerHand::Direction() == Vec3(0.5f, -0.25f, 0));
  EXPECT_FALSE(ControllerHand::IsJoystickUp());
  stick->Release();
  EXPECT_TRUE(ControllerHand::IsJoystickUp());
  EXPECT_EQ(ControllerHand::Interact(), nullptr);  // no swipe area in this level
}

TEST_F(ControllerHandTest, BeforeAnyPanelTheStickDoesNothing) {
  body->SetUseGravity(true);
  stick->Hold({1, 0});
  Step(5);
  EXPECT_EQ(hand->ActivePanel(), nullptr);
  EXPECT_TRUE(body->UseGravity());  // never pulled
  EXPECT_TRUE(target->namePanelMoving.empty());
  EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f);  // only the engine's gravity acts
  EXPECT_FLOAT_EQ(body->Velocity().z, 0.0f);
}

TEST_F(ControllerHandTest, LastTouchedPanelRulesAndNamesItself) {
  target->speed = 20;
  stick->Hold({1, 0});
  Touch(sphere);
  Step(1);
  EXPECT_EQ(target->namePanelMoving, "none");
  Touch(flat);
  body->SetUseGravity(true);
  Step(1, 0.02f);  // the sphere's last push is taken by this frame's step
  const Vec3 before = target->Node().Position();
  Step(3, 0.02f);
  EXPECT_EQ(hand->ActivePanel(), flat);
  EXPECT_EQ(target->namePanelMoving, "FlatPanel");
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(body->Velocity() == Vec3(0, -1, 0));  // the pull along the panel's -up
  // Stick x pushes against the panel's forward axis, here world -x.
  const Vec3 moved = target->Node().Position() - before;
  EXPECT_LT(moved.x, -0.02f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
}

TEST_F(ControllerHandTest, SpherePanelPullsTowardItsCentre) {
  Touch(sphere);
  target->Node().SetPosition({1, 0, 0});
  Step(1);
  // The pull is the unit vector from the target to the centre (3, -3, 0).
  const Vec3 expected = Vec3(2, -3, 0).Normalized();
  EXPECT_NEAR(Vec3::Angle(body->Velocity(), expected), 0.0f, 1.0f);
}

TEST_F(ControllerHandTest, WingModeHandsTheStickToTheBoneUnchanged) {
  auto boneRoot = Detached("Bone");
  FakeBone* bone = &boneRoot->AddComponent<FakeBone>();
  Wake(scene(), std::move(boneRoot));
  Touch(flat);
  target->state = Target::State::MoveBoxWings;
  target->controllerBoxBone = Ref<IWingBone>(bone, *bone);
  stick->Hold({0.3f, 0.4f});
  Step(1);
  stick->Release();
  Step(1);
  ASSERT_EQ(bone->directions.size(), 2u);
  EXPECT_TRUE(bone->directions[0] == Vec3(0.3f, 0.4f, 0));
  EXPECT_TRUE(bone->directions[1] == Vec3::Zero());
  EXPECT_TRUE(target->namePanelMoving.empty());  // no push in wing mode
}

TEST_F(ControllerHandTest, SolverRunsExactlyWhileTheTargetMovesAlsoInWingMode) {
  target->SetKinematic(true);
  Step(2);
  for (bool wings : {false, true}) {
    target->state = wings ? Target::State::MoveBoxWings : Target::State::MoveObjects;
    std::vector<bool> flags, moving;
    for (int i = 0; i < 6; ++i) {
      const bool moveNow = i % 3 != 0;
      if (moveNow) target->Node().SetPosition(target->Node().Position() + Vec3(0.01f, 0, 0));
      moving.push_back(moveNow);  // the hand controller reads this frame's motion, not the last
      Step(1);
      flags.push_back(solver->IsMove);
    }
    EXPECT_EQ(flags, moving) << (wings ? "wings" : "objects");
  }
}

}  // namespace
}  // namespace rg::test
