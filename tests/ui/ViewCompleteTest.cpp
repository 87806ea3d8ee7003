/*
 * Plays the HUD level to its end and checks the completion view: the time, the lit stars and the
 * coin total counting up. FinishAt() loads the level, lets time pass and steps through the stages
 * with the restart control. The test then advances the clock to the opening of the view, the
 * middle of the count and past its end. Sounds go to a NullAudioBackend that records the clips
 * played, so they can be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/services/Services.h"
#include "platform/widgets/Text.h"
#include "ui/ControllerRestart.h"
#include "ui/HudLevel.h"
#include "ui/ViewComplete.h"

namespace rg::test {
namespace {

// The shipped HUD's completion view, on a level finished with the stage buttons.
class ViewCompleteTest : public EngineFixture {
 protected:
  // Install() hands back the backend it replaces; it is kept here and put back by the destructor.
  // The casts to NullAudioBackend further down rely on this one being current.
  ViewCompleteTest() : previous_(AudioBackend::Install(std::make_unique<NullAudioBackend>())) { Services::Reset(); }
  ~ViewCompleteTest() override {
    Services::Reset();
    AudioBackend::Install(std::move(previous_));
  }

  /// Loads the HUD level with `starTimes` (JSON, "" for none) and finishes it `seconds` in.
  void FinishAt(float seconds, const std::string& starTimes) {
    std::string level = kHudLevel;
    const std::string recipe = R"("recipeOfDish": "recipes/sample.json")";
    // The star times are spliced in right after the recipe entry. That text must occur in
    // kHudLevel exactly as written, because replace() throws when find() has found nothing.
    if (!starTimes.empty()) level.replace(level.find(recipe), recipe.size(), recipe + ", \"starTimes\": " + starTimes);
    ASSERT_EQ(LoadSceneJson(level), std::vector<std::string>{});
    StepSeconds(seconds);
    auto* restart = scene().Find("Hud/RestartButton")->GetComponent<ControllerRestart>();
    for (int i = 0; i < 3; ++i) restart->NextStage();
  }
  std::string TextOf(const char* path) { return scene().Find(path)->GetComponent<Text>()->GetText(); }
  int TimesPlayed(const std::string& clip) const {
    const auto& played = static_cast<NullAudioBackend&>(AudioBackend::Current()).Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
  }

 private:
  std::unique_ptr<AudioBackend> previous_;
};

TEST_F(ViewCompleteTest, TheViewShowsTheTimeTheStarsAndCountsTheCoinsUpIntoTheTotal) {
  struct Case {
    const char* name;
    std::string starTimes;
    float finishAt;
    bool starsShown;
    int earned;  // stars lit
  };
  // A star is lit when the finish time is within its limit: 1.5 s misses 1 but meets 2 and 60, so
  // two are lit, while 65.2 s is beyond all of 0.5, 0.75 and 1.
  const Case cases[] = {
      {"two of three stars", "[1, 2, 60]", 1.5f, true, 2},
      {"too slow for any", "[0.5, 0.75, 1]", 65.2f, true, 0},
      {"a level without star times", "", 1.5f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 20 makes the old total, the earned 50 and the final 70 three different
    // numbers.
    StoredSettings::Instance().SetInt("Coins", 20);
    FinishAt(c.finishAt, c.starTimes);
    StepSeconds(1.05f);  // the view opens a second after Finish
    const auto* view = scene().Find("Hud/ViewComplete")->GetComponent<ViewComplete>();
    ASSERT_TRUE(view->Node().ActiveSelf());
    EXPECT_EQ(TextOf("Hud/ViewComplete/Time/Digits"), ViewComplete::FormatTime(c.finishAt));
    EXPECT_EQ(view->starsRow->ActiveSelf(), c.starsShown);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(view->stars[static_cast<std::size_t>(i)]->color, i < c.earned ? view->starColor : view->starEmptyColor)
          << "star " << i;
    EXPECT_FALSE(scene().Find("Hud/CoinsPanel")->ActiveSelf()) << "the view shows the total itself";
    EXPECT_EQ(TextOf("Hud/ViewComplete/Panel/Coins/Earned"), "+50");
    EXPECT_EQ(TextOf("Hud/ViewComplete/Panel/Coins/Total"), "20");

    // Half the count-up has run after the delay, so the total must be strictly between 20 and 70;
    // a total that jumped at once would fail here.
    StepSeconds(view->countUpDelay + view->countUpSeconds / 2);
    const int midway = std::stoi(TextOf("Hud/ViewComplete/Panel/Coins/Total"));
    EXPECT_GT(midway, 20);
    EXPECT_LT(midway, 70);
    // A further full duration on top of the half already run takes the clock well past the end of
    // the count.
    StepSeconds(view->countUpSeconds);
    EXPECT_EQ(TextOf("Hud/ViewComplete/Panel/Coins/Total"), "70");
    EXPECT_EQ(TimesPlayed("clips/coins.wav"), ViewComplete::kCountUpSteps / ViewComplete::kStepsPerCoinsSound + 1);
    // Clips and settings are cleared at the end of each row, otherwise the next row would count
    // these coin sounds as its own.
    static_cast<NullAudioBackend&>(AudioBackend::Current()).Clear();
    Services::Reset();
  }
}

TEST_F(ViewCompleteTest, TheTimeReadsAsAStopwatchDoes) {
  // Fractions are cut off, not rounded (9.99 gives 0:09), minutes run on past an hour (3725 = 62 *
  // 60 + 5), and a negative time reads as zero.
  const std::pair<double, const char*> cases[] = {{0, "0:00"},    {9.99, "0:09"},  {59.5, "0:59"}, {60, "1:00"},
                                                  {65.4, "1:05"}, {3725, "62:05"}, {-1, "0:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ViewComplete::FormatTime(seconds), text) << seconds;
}

}  // namespace
}  // namespace rg::test
