/*
 * Checks the sounds and states of the burner and the knife without real audio output. The fixture
 * swaps a recording backend in before it builds the nodes, and the tests drive the two components
 * directly, then read back the list of plays. Since that list only grows within a test, its size
 * tells how many times a sound was started.
 */
#include <map>

#include "fixtures/EngineFixture.h"
#include "hand/Fire.h"
#include "hand/Knife.h"
#include "hand/Staging.h"
#include "platform/audio/AudioBackend.h"

namespace rg::test {
namespace {

std::shared_ptr<AudioClip> Clip(const std::string& path) {
  // The path is what identifies a play afterwards: the backend's records report it as `clip`, so a
  // silent clip is enough.
  auto clip = AudioClip::Silence(1.0f);
  clip->SetAssetPath(path);
  return clip;
}

// A burner and a knife, each with its audio source, playing into a recording backend.
class KnifeFireTest : public EngineFixture {
 protected:
  // Installing returns the backend that was there before; it is kept and put back by the
  // destructor, so later tests do not play into this one.
  KnifeFireTest() : previous_(AudioBackend::Install(std::make_unique<NullAudioBackend>())) {
    auto root = Detached("Tools");
    SceneNode& burner = root->CreateChild("Fire");
    burner.AddComponent<AudioSource>();
    fire = &burner.AddComponent<Fire>();
    fire->audioClip = Clip("clips/fire.wav");
    SceneNode& blade = root->CreateChild("Knife");
    blade.AddComponent<AudioSource>();
    knife = &blade.AddComponent<Knife>();
    Wake(scene(), std::move(root));
  }
  ~KnifeFireTest() override { AudioBackend::Install(std::move(previous_)); }
  // The cast holds only while the backend installed by the constructor is still the current one.
  const NullAudioBackend& Audio() const { return static_cast<const NullAudioBackend&>(AudioBackend::Current()); }

  Fire* fire = nullptr;
  Knife* knife = nullptr;

 private:
  std::unique_ptr<AudioBackend> previous_;
};

TEST_F(KnifeFireTest, BurnerStartsAndStopsItsSoundOncePerChange) {
  // Switching off a burner that was never lit must leave no record, or the counts below would be
  // off.
  fire->Disable();
  EXPECT_TRUE(Audio().Played().empty());
  for (int i = 0; i < 3; ++i) {
    fire->Enable();
    Step(1);
  }
  ASSERT_EQ(Audio().Played().size(), 1u);
  EXPECT_EQ(Audio().Played()[0].clip, "clips/fire.wav");
  EXPECT_EQ(fire->GetState(), Fire::State::Fire);
  fire->Disable();
  fire->Disable();
  EXPECT_TRUE(Audio().Played()[0].stopped);
  EXPECT_EQ(fire->GetState(), Fire::State::NotFire);
  fire->Enable();
  EXPECT_EQ(Audio().Played().size(), 2u);
}

TEST_F(KnifeFireTest, KnifeStrokePicksEachOfItsClipsEvenly) {
  knife->audioClips = {Clip("a.wav"), Clip("b.wav"), Clip("c.wav")};
  constexpr int kStrokes = 3000;
  for (int i = 0; i < kStrokes; ++i) knife->Down();
  std::map<std::string, int> counts;
  for (const auto& e : Audio().Played()) ++counts[e.clip];
  // A clip that was never picked has no entry in the map, so the loop below would miss it; this
  // size check catches it.
  ASSERT_EQ(counts.size(), 3u);
  // With 3000 strokes and three clips, each count must lie within 100 of 1000.
  for (const auto& [clip, n] : counts) EXPECT_NEAR(n, kStrokes / 3, kStrokes / 30) << clip;
}

TEST_F(KnifeFireTest, KnifeWithoutClipsStaysSilent) {
  knife->Down();
  EXPECT_TRUE(Audio().Played().empty());
}

}  // namespace
}  // namespace rg::test
