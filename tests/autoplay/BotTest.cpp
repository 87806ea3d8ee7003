/*
 * Checks the bot from two sides: that its steering moves the hand's target the right way, and that
 * its recorded input can be replayed. The steering fixture builds a stick, a hand with its target
 * and a turned panel, and runs once for each yaw. In each frame the bot first puts its input into
 * the queue and then the engine steps, so the target is moved by input alone. The recording test
 * needs no scene: it feeds BotInput, parses the replay text and compares the entries.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "autoplay/Bot.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/ParamNames.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/HandRig.h"
#include "hand/PanelMoving.h"
#include "hand/Staging.h"
#include "hand/Target.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/widgets/Joystick.h"

namespace rg::test {
namespace {

// A hand whose target slides on one flat panel turned `yaw` degrees about y (and tilted a
// little), driven only through the input queue, as the bot drives it.
class BotSteeringTest : public EngineFixture, public ::testing::WithParamInterface<float> {
 protected:
  BotSteeringTest() {
    auto stickRoot = Detached("Stick");
    stickRoot->AddComponent<Joystick>();
    Wake(scene(), std::move(stickRoot));
    auto handRoot = Detached("Hand");
    hand = &handRoot->AddComponent<ControllerHand>();
    SceneNode& grip = handRoot->CreateChild("Grip");
    hand->gripPoint = &grip.AddComponent<GripPoint>();
    SceneNode& targetNode = handRoot->CreateChild("Target");
    body = &targetNode.AddComponent<RigidBody>();
    body->SetUseGravity(false);
    targetNode.AddComponent<SphereCollider>().SetRadius(0.02f);
    target = &targetNode.AddComponent<Target>();
    target->gripPoint = hand->gripPoint;
    Wake(scene(), std::move(handRoot));
    auto panelRoot = Detached("Panel");
    panelRoot->SetLayer(ProjectLayers::kUtils);
    panelRoot->SetLocalPosition({0, -5, 0});
    panelRoot->SetEulerAngles({0, GetParam(), 0});
    panelRoot->AddComponent<BoxCollider>();
    panel = &panelRoot->AddComponent<PanelMoving>();
    Wake(scene(), std::move(panelRoot));
    Step(1);
    // The panel lies 5 units below the target and gravity is off, so the contact is reported by
    // hand. It is what makes the panel the hand's active one, which the test asserts before
    // steering.
    Collision c;
    c.collider = panel->Node().GetComponent<Collider>();
    target->OnCollisionStay(c);
  }
  // One frame of the bot steering toward `point`, then the engine's frame.
  void SteerFrame(Bot& bot, Vec3 point) {
    // BeginFrame comes first because it gives the bot the queue and time for this frame; the input
    // must be queued before Step to count in it. The clock then advances by the same 0.02 s as the
    // engine.
    bot.BeginFrame(scene(), Input::Queue(), t);
    bot.SteerToward(point, 0.001f);
    Step(1, 0.02f);
    t += 0.02;
  }

  ProjectLayers layers;
  ControllerHand* hand = nullptr;
  RigidBody* body = nullptr;
  Target* target = nullptr;
  PanelMoving* panel = nullptr;
  // Runs on through all directions of a test and is not reset between them, so the bot never sees
  // time go back.
  double t = 0;
};

TEST_P(BotSteeringTest, TheStickItHoldsPushesTheTargetTowardThePointOnAnyPanel) {
  Bot bot(1);
  ASSERT_EQ(hand->ActivePanel(), panel);
  // Keep the leash slack: the gripper rides on the target.
  const Vec3 start = target->Node().Position();
  // Each direction has length 1, the last since 0.36 + 0.64 = 1, so the point is equally far away
  // in every case.
  for (const Vec3 wanted : {Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{-0.6f, 0, 0.8f}}) {
    SCOPED_TRACE(::testing::Message() << "toward " << wanted.x << ", " << wanted.z);
    // Let go and let the last push of the case before pass.
    bot.BeginFrame(scene(), Input::Queue(), t);
    bot.Input().ReleaseStick();
    Step(2, 0.02f);
    // Place and speed are reset only after the two frames above, in which the target could still
    // drift.
    target->Node().SetPosition(start);
    body->SetVelocity({});
    const Vec3 before = target->Node().Position();
    // The point is fixed from the starting place, so it does not run ahead of the target as that
    // moves.
    for (int i = 0; i < 3; ++i) {
      hand->gripPoint->Node().SetPosition(target->Node().Position());
      SteerFrame(bot, before + wanted);
    }
    Vec3 moved = target->Node().Position() - before;
    // Only the direction seen from above is compared.
    moved.y = 0;
    // Must hold before the angle is taken, since the angle of a zero vector would say nothing.
    ASSERT_GT(moved.Magnitude(), 1e-4f);
    EXPECT_LT(Vec3::Angle(moved, wanted), 5.0f);
  }
}

// Test names may hold only letters, digits and underscores, so a value such as -120 has to be made
// readable before it goes into one.
INSTANTIATE_TEST_SUITE_P(Yaws, BotSteeringTest, ::testing::Values(0.0f, 90.0f, 37.0f, 180.0f, -120.0f),
                         [](const auto& info) { return "yaw" + ReadableParamName{}(info); });

TEST(BotInputTest, ItsReplayScriptReadsBackToTheSameEntries) {
  Engine engine;
  BotInput input;
  input.BeginFrame(Input::Queue(), 0.1);
  input.Stick({0.123456f, -2.0f});
  input.Stick({0.123456f, -2.0f});  // held already: no entry
  input.TapInteract();
  // One third has no short decimal form, so this time comes back equal only if the text keeps
  // enough digits.
  input.BeginFrame(Input::Queue(), 1.0 / 3.0);
  input.ReleaseStick();
  input.Press({100.26f, 200}, 3);
  input.Drag({110, 210}, 3);
  input.Release({120, 220}, 3);
  input.TouchSwipe();
  std::vector<std::string> errors;
  const ReplayScript script = ReplayScript::Parse(input.ReplayText(), "record", errors);
  // The message is evaluated only on failure, when there is an error to take from the front.
  ASSERT_TRUE(errors.empty()) << errors.front();
  const auto& events = script.Events();
  // Eight input calls were made and the repeated Stick adds nothing, which leaves seven. The
  // assertion also guards the indexing below.
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].kind, ReplayEvent::Kind::Stick);
  EXPECT_EQ(events[0].t, 0.1);
  EXPECT_EQ(events[0].value.y, -1.0f);             // clamped
  // 0.123456 * 1024 = 126.4, which rounds to 126.
  EXPECT_EQ(events[0].value.x, 126.0f / 1024.0f);  // on the recorded grid, read back exactly
  EXPECT_EQ(events[1].button, std::string(Input::kInteract));
  EXPECT_EQ(events[2].kind, ReplayEvent::Kind::StickRelease);
  EXPECT_EQ(events[2].t, 1.0 / 3.0);  // every bit of the frame's time
  EXPECT_EQ(events[3].pointerId, 3);
  // The pointer was pressed at 100.26; the result fits a grid of halves, as 200.52 rounds to 201
  // and 201 / 2 = 100.5.
  EXPECT_EQ(events[3].value.x, 100.5f);
  EXPECT_EQ(events[6].button, std::string(Input::kSwipe));
}

}  // namespace
}  // namespace rg::test
