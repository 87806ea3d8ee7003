/*
 * Checks which sound clip each game event asks for, using a NullAudioBackend that logs the
 * requests. A small scene from JSON holds the sounds' node and the senders: a stage reporter, a
 * button and a node without a changer. The tests raise the events through the same calls and
 * channels the game code offers, step time where a clip is delayed, and read the log back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageChannel.h"
#include "platform/audio/AudioBackend.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/Button.h"
#include "ui/FeedbackSounds.h"

namespace rg::test {
namespace {

// The sounds' node, a reporter with a changer and one without, and a button.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Sounds", "components": [
    {"type": "AudioSource"},
    {"type": "FeedbackSounds", "grabClip": "clips/grab.wav", "releaseClip": "clips/release.wav",
     "stageDoneClip": "clips/stage_done.wav", "coinsClip": "clips/coins.wav", "clickClip": "clips/click.wav"}]},
  {"name": "Reporter", "components": [{"type": "ChangerStateLevel"}]},
  {"name": "Bystander"},
  {"name": "Button", "components": [{"type": "Button"}]}
]})";

// Swaps in the logging backend for the length of a test. The constructor does it, before SetUp
// loads the scene, and the destructor puts back the backend that Install handed over. The casts to
// NullAudioBackend rely on that exchange.
class FeedbackSoundsTest : public EngineFixture {
 protected:
  FeedbackSoundsTest() : previous_(AudioBackend::Install(std::make_unique<NullAudioBackend>())) {}
  ~FeedbackSoundsTest() override { AudioBackend::Install(std::move(previous_)); }

  // The tests also call this themselves to replace the scene with a fresh copy; the backend and
  // its log stay.
  void SetUp() override {
    ASSERT_EQ(LoadSceneJson(kScene), std::vector<std::string>{});
    Step();
  }
  /// The clips asked for so far, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> clips;
    for (const auto& entry : static_cast<NullAudioBackend&>(AudioBackend::Current()).Played())
      clips.push_back(entry.clip);
    return clips;
  }
  SceneNode& Find(const char* path) { return *scene().Find(path); }

 private:
  std::unique_ptr<AudioBackend> previous_;
};

TEST_F(FeedbackSoundsTest, EachEventAsksForItsClip) {
  struct Case {
    const char* event;
    std::function<void()> happen;
    float wait;  // seconds stepped after the event
    std::vector<std::string> clips;
  };
  // The two Finish cases close in on the coins' delay from both sides: silent 0.1 seconds before
  // it ends, heard 0.05 seconds after. The cases with no clips wait a full second where a late
  // sound could still turn up.
  const std::vector<Case> cases = {
      {"a stage reported done",
       [this] { ChangeStateLevelUtils::StageComplete(Find("Reporter")); },
       0,
       {"clips/stage_done.wav"}},
      {"a report that moves no stage on", [this] { ChangeStateLevelUtils::StageComplete(Find("Bystander")); }, 1, {}},
      {"the level finished, before the coins' delay",
       [this] { StageChannel::Of(engine()).onStageEntered.Invoke(ControllerScene::Stage::Finish); },
       FeedbackSounds::kCoinsDelay - 0.1f,
       {}},
      {"the level finished",
       [this] { StageChannel::Of(engine()).onStageEntered.Invoke(ControllerScene::Stage::Finish); },
       FeedbackSounds::kCoinsDelay + 0.05f,
       {"clips/coins.wav"}},
      {"another stage entered",
       [this] { StageChannel::Of(engine()).onStageEntered.Invoke(ControllerScene::Stage::ClosingBox); },
       1,
       {}},
      {"a button clicked", [this] { Find("Button").GetComponent<Button>()->Click(); }, 0, {"clips/click.wav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // A fresh scene keeps coins still pending from the case before out of this one; that case
    // stops short of the delay. The log outlives the scene, so it is cleared separately, after the
    // load and before the event.
    SetUp();
    static_cast<NullAudioBackend&>(AudioBackend::Current()).Clear();
    c.happen();
    StepSeconds(c.wait);
    EXPECT_EQ(Played(), c.clips);
  }
}

TEST_F(FeedbackSoundsTest, AClickIsHeardAfterItsSceneIsGone) {
  Find("Button").GetComponent<Button>()->Click();
  // The log belongs to the backend, so the entry can still be read after the node that asked for
  // the clip is gone. Its stopped flag tells whether the change of scene cut the sound short.
  SetUp();  // a new scene, as a level button loads one
  const auto& played = static_cast<NullAudioBackend&>(AudioBackend::Current()).Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, "clips/click.wav");
  EXPECT_FALSE(played[0].stopped) << "the click was cut off with its scene";
}

}  // namespace
}  // namespace rg::test
