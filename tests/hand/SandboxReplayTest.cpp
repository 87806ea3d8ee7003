#include <algorithm>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/SandboxLevel.h"
#include "hand/Target.h"
#include "movable/MovedObject.h"
#include "movable/PointRelease.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayScript.h"
#include "platform/physics/RigidBody.h"
#include "platform/solvers/ChainIKSolver.h"

namespace rg::test {
namespace {

using State = GripPoint::State;

// One frame of the sandbox as seen from outside, after the frame ran.
struct FrameRecord {
  double time;
  State state;
  bool solverRan;  // the solver's move flag in this frame
  Vec3 target, joint3, cube;
  Quat joint3Rotation;
  bool tapArmed;
  bool holding;
  bool targetMoving;  // the target's flag after the frame, which the next frame's controller reads
};

// The sandbox level driven by content/replays/hand_sandbox.json at 60 frames a second: the
// stick takes the target to the first cube, a tap grabs it, the stick carries it over the
// release point, a tap lets it go.
class SandboxReplayTest : public EngineFixture {
 protected:
  ~SandboxReplayTest() override { Layers::Reset(); }

  void Play(float seconds) {
    ASSERT_EQ(LoadSandbox(engine()), std::vector<std::string>{});
    std::vector<std::string> errors;
    auto script = ReplayScript::Load(std::string(ROBOGRIP_CONTENT_DIR) + "/replays/hand_sandbox.json", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    Input::AddSource(std::make_shared<ReplayPlayer>(script));
    Step(1);
    hand = ControllerHand::Instance();
    ASSERT_NE(hand, nullptr);
    target = hand->GetTarget();
    grip = hand->gripPoint.get();
    cube = scene().Find("Objects/Cube1")->GetComponent<MovedObject>();
    other = scene().Find("Objects/Cube2")->GetComponent<MovedObject>();
    joint3 = scene().Find("Hand/ArmBase/Joint1/Joint2/Joint3");
    ASSERT_TRUE(target && grip && cube && other && joint3);
    startTarget = target->Node().Position();
    startOther = other->Node().Position();
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      Step(1);
      frames_.push_back({Time::Now(), grip->state(), hand->Solver()->IsMove, target->Node().Position(),
                         joint3->Position(), cube->Node().Position(), joint3->Rotation(), grip->HasActionInteract(),
                         cube->Node().Parent() == &grip->Node(), target->isMoving});
    }
  }
  // Index of the first recorded frame in `state`, or -1.
  int FirstIn(State s, int from = 0) const {
    for (int i = from; i < static_cast<int>(frames_.size()); ++i)
      if (frames_[static_cast<std::size_t>(i)].state == s) return i;
    return -1;
  }

  ControllerHand* hand = nullptr;
  Target* target = nullptr;
  GripPoint* grip = nullptr;
  MovedObject* cube = nullptr;
  MovedObject* other = nullptr;
  SceneNode* joint3 = nullptr;
  Vec3 startTarget, startOther;
  std::vector<FrameRecord> frames_;
};

TEST_F(SandboxReplayTest, StickTapCarryTapReleasesTheCubeOntoTheTable) {
  Play(7.0f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];

  // The gripper goes through the whole protocol once, in order.
  std::vector<State> states;
  for (const auto& f : frames_)
    if (states.empty() || states.back() != f.state) states.push_back(f.state);
  EXPECT_EQ(states, (std::vector<State>{State::None, State::ReadyToGrab, State::TryStartGrab, State::Grab, State::Raise,
                                        State::ReadyToRelease, State::Release, State::None}));

  // The stick slides the target over the table panel toward the cube, at the panel's height.
  const int ready = FirstIn(State::ReadyToGrab);
  ASSERT_GT(ready, 0);
  EXPECT_GT(frames_[static_cast<std::size_t>(ready)].target.x, startTarget.x + 0.1f);
  for (int i = 0; i < ready; ++i) EXPECT_NEAR(frames_[static_cast<std::size_t>(i)].target.y, 0.97f, 0.01f);
  EXPECT_EQ(target->namePanelMoving, "PanelTable");

  // The solver re-poses the arm only in frames in which the target moved (this frame's
  // motion, as the hand controller reads it); in the others the arm keeps its pose. The
  // target rests between the first stick release and the tap, and moves while the stick
  // pushes it.
  int solved = 0;
  for (std::size_t i = 1; i < frames_.size(); ++i) {
    const FrameRecord& prev = frames_[i - 1];
    const FrameRecord& now = frames_[i];
    EXPECT_EQ(now.solverRan, now.targetMoving) << "frame " << i;
    if (now.time > 1.35 && now.time < 1.75) {
      EXPECT_FALSE(now.targetMoving) << "frame " << i;
    }
    if (!now.solverRan) {
      EXPECT_TRUE(now.joint3 == prev.joint3) << "frame " << i;
      EXPECT_TRUE(now.joint3Rotation == prev.joint3Rotation) << "frame " << i;
    }
    solved += now.solverRan;
  }
  int pushedAndMoving = 0;
  for (const auto& f : frames_) pushedAndMoving += f.time > 0.9 && f.time < 1.2 && f.targetMoving;
  EXPECT_GE(pushedAndMoving, 12);  // of 18 frames; those without a physics step stand still
  EXPECT_GT(solved, 60);
  EXPECT_LT(solved, static_cast<int>(frames_.size()) - 120);  // idle stretches stay idle

  // The grab is armed once the gripper faces the cube, and the tap at 1.8 s starts it.
  const int tryStart = FirstIn(State::TryStartGrab);
  ASSERT_GT(tryStart, ready);
  EXPECT_TRUE(frames_[static_cast<std::size_t>(tryStart - 1)].tapArmed);
  EXPECT_NEAR(frames_[static_cast<std::size_t>(tryStart)].time, 1.8, 0.02);
  const int raise = FirstIn(State::Raise);
  ASSERT_GT(raise, 0);
  EXPECT_TRUE(frames_[static_cast<std::size_t>(raise + 1)].holding);
  EXPECT_NEAR(
      frames_[static_cast<std::size_t>(raise)].time - frames_[static_cast<std::size_t>(FirstIn(State::Grab))].time, 0.2,
      0.04);

  // Carried into the release point, the second tap lets go; the gripper rests 0.5 s later.
  const int readyRelease = FirstIn(State::ReadyToRelease);
  const int release = FirstIn(State::Release);
  const int idle = FirstIn(State::None, release);
  ASSERT_TRUE(readyRelease > raise && release > readyRelease && idle > release);
  EXPECT_NEAR(frames_[static_cast<std::size_t>(release)].time, 4.2, 0.02);
  int letGo = release;
  while (frames_[static_cast<std::size_t>(letGo)].holding) ++letGo;
  EXPECT_NEAR(frames_[static_cast<std::size_t>(idle)].time - frames_[static_cast<std::size_t>(letGo)].time, 0.5, 0.02);

  // The cube fell under gravity onto the table, below the release point, and stays put.
  float lowest = 10, dropStart = frames_[static_cast<std::size_t>(letGo)].cube.y;
  for (std::size_t i = static_cast<std::size_t>(letGo); i < frames_.size(); ++i)
    lowest = std::min(lowest, frames_[i].cube.y);
  EXPECT_LT(lowest, dropStart - 0.05f);
  EXPECT_NEAR(cube->Node().Position().y, 0.85f, 0.01f);  // resting on the table top at 0.8
  EXPECT_EQ(cube->movedState(), MovedState::Inactive);
  EXPECT_EQ(cube->Node().Parent(), &grip->CurrentPointRelease()->Node());
  auto* body = cube->Node().GetComponent<RigidBody>();
  EXPECT_TRUE(body->UseGravity());
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_EQ(grip->state(), State::None);
  EXPECT_EQ(grip->CurrentObject(), nullptr);

  // The other cube was never touched.
  EXPECT_EQ(other->movedState(), MovedState::Active);
  EXPECT_TRUE(other->Node().Position() == startOther);
}

}  // namespace
}  // namespace rg::test
