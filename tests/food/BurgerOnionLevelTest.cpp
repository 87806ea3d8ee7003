#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ProgramRunner.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

// Twenty runs take ~30 s in release; under the sanitizers five keep the suite's time sensible.
#ifdef NDEBUG
constexpr int kSeeds = 20;
#else
constexpr int kSeeds = 5;
#endif

const std::string kLevel = std::string(ROBOGRIP_SOURCE_DIR) + "/content/levels/burger_onion.json";

// The lines of `text` from the first that is `from` up to the next that is `to`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  std::istringstream in(text);
  std::string out;
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    if (l == from) inside = true;
    if (inside && l == to) break;
    if (inside) out += l + "\n";
  }
  return out;
}

// The onion cheeseburger played by the bot for seeds 1 to 20 (1 to 5 in debug builds): the
// onion is put on the board and sliced, the burger is built of two decks, and the jar is
// shaken over it nine times (one vibration each; the gripper never passes its place or a
// release point while pouring, which would vibrate too) before the stick is let go.
TEST(BurgerOnionLevelTest, TheBotBuildsTheBurgerAndPoursTheSeedsForSeedsOneToTwenty) {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProgramResult played = AutoplaySeed(kLevel, seed);
    ASSERT_EQ(played.exit, 0) << played.output;
    for (const char* stage : {"PlaceOnionOnBoard", "SliceOnion", "PutDownBunOnPlate", "PutCutlet", "PutCheeseOnPlate",
                              "PutMiddleBunOnPlate", "PutSliceOnionOnPlate", "PutTopBunOnPlate", "PourSeeds", "Finish"})
      EXPECT_THAT(played.output, HasSubstr(std::string("stage: ") + stage));
    EXPECT_EQ(CountLines(played.output, "stage: PutCutlet"), 2) << "one cutlet for each deck";
    EXPECT_EQ(CountLines(Between(played.output, "stage: PourSeeds", "stage: Finish"), "Vibro: light"), 9);
  }
}

}  // namespace
}  // namespace rg::test
