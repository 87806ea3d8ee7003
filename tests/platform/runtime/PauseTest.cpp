/*
 * Checks what stops and what goes on while the engine is paused. The first test sets physics, a
 * tween, particles, a routine and counting hooks going, takes a snapshot in the pause, and
 * compares it after two more seconds of frames and again after the resume. The others cover who is
 * told of a pause, what happens to playing sounds, and that a new scene does not inherit the
 * pause.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/SceneFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Tweens.h"

namespace rg::test {
namespace {

class PauseTest : public SceneFixture {};

// Counts the frame hooks and keeps each OnPause argument in order, so a repeated or missing notice
// shows up in `pauses`.
struct HookCounter : Component {
  int fixed = 0, updates = 0, lates = 0;
  std::vector<bool> pauses;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
  void OnPause(bool paused) override { pauses.push_back(paused); }
};

// Stands for the interface that must answer while the game is paused.
struct PausedInterface : HookCounter {
  // Asked for in the constructor, so the component is exempt from the pause before its first
  // frame.
  PausedInterface() { RunWhilePaused(); }
};

// Rings after one second of game time. In the test below it has waited about 0.5 s before the
// pause, about 0.95 s at the first check after it and about 1.05 s at the second; counting the
// paused two seconds would ring it too early.
struct Timer : Component {
  bool rang = false;
  void Start() override { StartRoutine(Ring()); }
  Routine Ring() {
    co_await WaitSeconds{1.0f};
    rang = true;
  }
};

TEST_F(PauseTest, APausedGameStandsStillWhileItsInterfaceRunsAndResumesWhereItWas) {
  SceneNode& faller = Node("faller");
  faller.SetPosition({0, 5, 0});
  faller.AddComponent<RigidBody>();
  faller.AddComponent<BoxCollider>();
  SceneNode& slider = Node("slider");
  // The move takes 2 s, so it is still under way at the pause and at the checks after the resume,
  // and a change in position means the tween runs.
  Tweens::Move(Ref<SceneNode>(&slider), {10, 0, 0}, 2.0f);
  auto& sparks = Node("sparks").AddComponent<ParticleSystem>();
  sparks.emissionRate = 50;
  auto& timer = Node("timer").AddComponent<Timer>();
  auto& game = Node("game").AddComponent<HookCounter>();
  auto& ui = Node("ui").AddComponent<PausedInterface>();

  StepSeconds(0.5f);
  engine().SetPaused(true);
  Step();  // the frame in which the pause was asked for has run whole; this one is paused
  // The snapshot comes after the first paused frame; taken earlier, it would miss whatever the
  // last running frame still changed.
  const Vec3 fallerAt = faller.Position(), sliderAt = slider.Position();
  const std::size_t sparksAlive = sparks.Particles().size();
  const int gameFixed = game.fixed, gameUpdates = game.updates, gameLates = game.lates;
  const int uiUpdates = ui.updates;
  const double gameTime = Time::Now(), realTime = Time::RealTime();
  const auto gameFrames = Time::FrameCount();

  StepSeconds(2.0f);
  EXPECT_EQ(faller.Position(), fallerAt) << "no physics step";
  EXPECT_EQ(slider.Position(), sliderAt) << "no tween advanced";
  EXPECT_EQ(sparks.Particles().size(), sparksAlive) << "no particle emitted or aged out";
  EXPECT_FALSE(timer.rang) << "routines wait";
  EXPECT_EQ(game.fixed, gameFixed);
  EXPECT_EQ(game.updates, gameUpdates);
  EXPECT_EQ(game.lates, gameLates);
  // Two seconds at 60 frames a second make 120 updates.
  EXPECT_EQ(ui.updates, uiUpdates + 120) << "the interface runs every frame";
  EXPECT_EQ(ui.lates - ui.updates, 0);
  EXPECT_EQ(Time::Now(), gameTime) << "the game's time stands still";
  EXPECT_EQ(Time::FrameCount(), gameFrames) << "and so does its frame count";
  EXPECT_NEAR(Time::RealTime() - realTime, 2.0, 1e-4) << "the real time goes on";

  engine().SetPaused(false);
  StepSeconds(0.45f);
  EXPECT_FALSE(timer.rang) << "the pause did not count toward the wait";
  EXPECT_LT(faller.Position().y, fallerAt.y) << "falls on";
  EXPECT_GT(slider.Position().x, sliderAt.x) << "slides on";
  StepSeconds(0.1f);
  EXPECT_TRUE(timer.rang) << "a second of the game's time has passed";
}

TEST_F(PauseTest, PauseAndResumeAreToldOnceToActiveComponentsAndHoldTheirSounds) {
  auto& awake = Node("awake").AddComponent<HookCounter>();
  SceneNode& asleep = Node("asleep");
  auto& inactive = asleep.AddComponent<HookCounter>();
  asleep.SetActive(false);
  auto& disabled = Node("disabled").AddComponent<HookCounter>();
  disabled.SetEnabled(false);
  auto backend = std::make_unique<NullAudioBackend>();
  // Ownership moves into Install below, so this reference is the test's way to look at the
  // backend; it is good only while that backend lives.
  NullAudioBackend& played = *backend;
  auto previous = AudioBackend::Install(std::move(backend));
  auto& source = Node("speaker").AddComponent<AudioSource>();
  source.clip = AudioClip::Silence(0.5f);
  source.loop = true;
  Step();
  source.Play();

  engine().SetPaused(true);
  // Pausing twice must not tell anyone twice: `awake` has to end up with one true and one false.
  engine().SetPaused(true);
  EXPECT_TRUE(engine().IsPaused());
  ASSERT_EQ(played.Played().size(), 1u);
  EXPECT_TRUE(played.Played()[0].paused) << "the burner's loop holds";
  Step(3);
  engine().SetPaused(false);
  EXPECT_FALSE(played.Played()[0].paused);
  EXPECT_EQ(awake.pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(inactive.pauses.empty());
  EXPECT_TRUE(disabled.pauses.empty());
  // Puts the earlier backend back so that later tests do not play into this one.
  AudioBackend::Install(std::move(previous));
}

TEST_F(PauseTest, ANewSceneStartsUnpaused) {
  engine().SetPaused(true);
  engine().SetScene(std::make_unique<Scene>("Next", 0));
  EXPECT_FALSE(engine().IsPaused());
  // Added after the swap, so its single update shows that frames really run in the new scene,
  // beyond what the flag says.
  auto& game = Node("game").AddComponent<HookCounter>();
  Step();
  EXPECT_EQ(game.updates, 1);
}

}  // namespace
}  // namespace rg::test
