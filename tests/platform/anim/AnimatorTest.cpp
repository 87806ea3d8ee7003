/*
 * Plays a small controller on a claw of three nodes and checks which state each frame ends in and
 * how the curves leave the nodes. A trigger set between frames is looked at in the next Step, and
 * the transition that takes it uses it up. The last test needs no scene: it asks the controller
 * itself for the state names it does not know.
 */
#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/anim/Animator.h"

namespace rg::test {
namespace {

AnimationCurve Curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
  return {std::move(path), property, std::move(keys)};
}

/// A claw with two fingers: "Idle" holds them open, "Grab" closes them in 0.5 s, "Pulse"
/// plays once and goes back to "Idle"; "Grab" from any state, "Release" from Grab only.
std::shared_ptr<AnimatorController> ClawController() {
  auto c = std::make_shared<AnimatorController>();
  AnimatorState idle{"Idle", {{Curve("Finger", AnimatedProperty::LocalPosition, {{0, {1, 0, 0}}})}, true}, 1};
  // An Active curve keeps its flag in x: 1 at the start and 0 at 0.25 s, so the tip is still on at
  // 0.1 s and off by 0.3 s.
  AnimatorState grab{"Grab",
                     {{Curve("Finger", AnimatedProperty::LocalPosition, {{0, {1, 0, 0}}, {0.5f, {0, 0, 0}}}),
                       Curve("Finger/Tip", AnimatedProperty::Active, {{0, {1, 0, 0}}, {0.25f, {0, 0, 0}}})},
                      false},
                     1};
  AnimatorState pulse{
      "Pulse", {{Curve("", AnimatedProperty::LocalScale, {{0, {1, 1, 1}}, {0.2f, {2, 2, 2}}})}, false}, 1};
  c->states = {idle, grab, pulse};
  c->defaultState = "Idle";
  // Each entry is from, to and trigger. An empty trigger means that the end of the clip moves on.
  c->transitions = {
      {"Any", "Grab", "Grab"}, {"Grab", "Idle", "Release"}, {"Any", "Pulse", "NewTask"}, {"Pulse", "Idle", ""}};
  return c;
}

class AnimatorTest : public SceneFixture {
 protected:
  AnimatorTest() {
    SceneNode& claw = Node("Claw");
    // The curves find their nodes by path below the claw, so these names and parents must match
    // "Finger" and "Finger/Tip".
    finger = &Node("Finger", &claw);
    tip = &Node("Tip", finger);
    animator = &claw.AddComponent<Animator>();
    animator->controller = ClawController();
  }
  SceneNode* finger = nullptr;
  SceneNode* tip = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersTakeTheirTransitionsAndAreConsumed) {
  Step(1, 0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(finger->LocalPosition(), Vec3(1, 0, 0));

  animator->SetTrigger("Release");  // no transition from Idle: stays set
  animator->SetTrigger("Grab");
  Step(1, 0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Grab");
  EXPECT_FALSE(animator->IsTriggerSet("Grab"));
  EXPECT_TRUE(animator->IsTriggerSet("Release"));

  struct Sample {
    int frames;
    float fingerX;
    bool tipActive;
  };
  // The next frame takes the waiting "Release" at once, so clear it to watch the clip play.
  animator->ResetTrigger("Release");
  // The frame that took the transition left the clip at time 0, and the frame counts add up: 0.1 s
  // gives 1 - 0.1 / 0.5 = 0.8, 0.3 s gives 0.4, and 0.6 s is past the end, where the last key
  // holds.
  for (const Sample& s : std::vector<Sample>{{1, 0.8f, true}, {2, 0.4f, false}, {3, 0.0f, false}}) {
    Step(s.frames, 0.1f);
    EXPECT_NEAR(finger->LocalPosition().x, s.fingerX, 1e-4f);
    EXPECT_EQ(tip->ActiveSelf(), s.tipActive);
  }
  animator->SetTrigger("Release");
  Step(1, 0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(finger->LocalPosition(), Vec3(1, 0, 0));
}

TEST_F(AnimatorTest, AStateWithoutATriggerOutGoesOnWhenItsClipHasPlayed) {
  Step(1, 0.1f);
  animator->SetTrigger("NewTask");
  Step(1, 0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Pulse");
  // Halfway through the 0.2 s clip, the scale is halfway from 1 to 2.
  Step(1, 0.1f);
  EXPECT_NEAR(animator->Node().LocalScale().x, 1.5f, 1e-4f);
  Step(1, 0.1f);  // played out
  Step(1, 0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST(AnimatorControllerTest, ProblemsNameTheFieldOfEachUnknownState) {
  auto c = ClawController();
  EXPECT_TRUE(c->Problems().empty());
  c->transitions.push_back({"Nowhere", "Idle", "X"});
  c->transitions.push_back({"Any", "Gone", "Y"});
  c->defaultState = "Missing";
  auto problems = c->Problems();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].first, "/defaultState");
  // The controller comes with four transitions, so the two added ones have the indices 4 and 5.
  // The default state is reported first, although it was broken last.
  EXPECT_EQ(problems[1].first, "/transitions/4/from");
  EXPECT_EQ(problems[2].first, "/transitions/5/to");
  // As the loader reports them, under each field.
  const std::string transitions = c->ProblemsOf("transitions");
  EXPECT_EQ(transitions.find("4/from: no state called 'Nowhere'"), 0u) << transitions;
  EXPECT_NE(transitions.find("; 5/to: no state called 'Gone'"), std::string::npos) << transitions;
  EXPECT_EQ(c->ProblemsOf("states"), "");
}

}  // namespace
}  // namespace rg::test
