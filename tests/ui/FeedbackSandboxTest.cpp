#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/SandboxLevel.h"
#include "movable/MovedObject.h"
#include "movable/PointRelease.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/services/Services.h"
#include "ui/ReleaseMarkers.h"

namespace rg::test {
namespace {

// The shipped sandbox played with the stick and the interact button, listening to what the
// HUD's feedback asks the audio backend for and looking at the release point's marker.
class FeedbackSandboxTest : public SandboxFixture {
 protected:
  FeedbackSandboxTest() : previous_(AudioBackend::Install(std::make_unique<NullAudioBackend>())) {}
  ~FeedbackSandboxTest() override { AudioBackend::Install(std::move(previous_)); }

  void SetUp() override {
    SandboxFixture::SetUp();
    release = scene().Find("ReleasePoint")->GetComponent<PointRelease>();
    markers = scene().FindFirstObjectOfType<ReleaseMarkers>();
    ASSERT_TRUE(release && markers);
    marker = markers->MarkerOf(*release);
    ASSERT_NE(marker, nullptr);
  }

  // How often `clip` was asked for so far.
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& entry : static_cast<NullAudioBackend&>(AudioBackend::Current()).Played()) n += entry.clip == clip;
    return n;
  }

  PointRelease* release = nullptr;
  ReleaseMarkers* markers = nullptr;
  SceneNode* marker = nullptr;

 private:
  std::unique_ptr<AudioBackend> previous_;
};

TEST_F(FeedbackSandboxTest, TheMarkerShowsWhileACubeIsCarriedAndTheClawIsHeard) {
  EXPECT_FALSE(marker->ActiveSelf()) << "shown before anything was taken";

  HoldStick({1, 0}, 0.4);  // to the first cube
  StepFor(0.5);
  ASSERT_EQ(grip->state(), State::ReadyToGrab);
  EXPECT_FALSE(marker->ActiveSelf()) << "shown while the cube is only offered";
  EXPECT_EQ(Plays("clips/grab.wav"), 0);

  Tap();
  ASSERT_TRUE(StepUntil(State::Grab, 1.0));
  Step();
  EXPECT_EQ(Plays("clips/grab.wav"), 1) << "the claw closing is not heard";
  ASSERT_TRUE(StepUntil(State::Raise, 1.0));
  Step();
  EXPECT_TRUE(marker->ActiveSelf()) << "hidden while the cube is carried";
  // On the table under the release point, as wide as its trigger.
  const Vec3 at = marker->Position();
  EXPECT_NEAR(at.x, release->Node().Position().x, 1e-4f);
  EXPECT_NEAR(at.z, release->Node().Position().z, 1e-4f);
  EXPECT_NEAR(at.y, 0.8f, 0.01f) << "the marker floats off the table top";
  EXPECT_NEAR(marker->LocalScale().x, 0.3f, 0.3f * ReleaseMarkers::kPulse + 1e-3f);

  StepFor(0.7);  // the lift
  EXPECT_TRUE(marker->ActiveSelf());
  HoldStick({0.7f, 0.7f}, 0.6);  // over the release point
  ASSERT_TRUE(StepUntil(State::ReadyToRelease, 0.5));
  Step();
  EXPECT_TRUE(marker->ActiveSelf()) << "hidden over the release point";
  EXPECT_EQ(Plays("clips/release.wav"), 0);

  Tap();
  ASSERT_EQ(grip->state(), State::Release);
  Step();
  EXPECT_FALSE(marker->ActiveSelf()) << "still shown while the claw lets go";
  StepFor(0.5);
  EXPECT_EQ(Plays("clips/release.wav"), 1) << "the claw opening is not heard";
  EXPECT_EQ(Plays("clips/grab.wav"), 1);
  StepFor(1.0);
  EXPECT_FALSE(marker->ActiveSelf()) << "shown again with empty claws";
}

}  // namespace
}  // namespace rg::test
