/*
 * Checks the best stars kept for each level, stored among the settings under "Stars." and the
 * level's name. KeepBest changes a set of values, while BestStars, IsFinished and FirstUnfinished
 * read them back through StoredSettings. The presence of a record means that the level is
 * finished, whatever its stars; an integer out of range still counts as a record, but a value of
 * the wrong type does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/LevelRecords.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class LevelRecordsTest : public ::testing::Test {
 protected:
  std::vector<std::string> Warnings() const { return log.Texts(LogLevel::Warning); }

  TempDataDir dir;
  // Captures for the whole test, so a case that counts its own warnings has to clear it first.
  LogCapture log;
};

TEST_F(LevelRecordsTest, AFinishKeepsTheBetterOfItsStarsAndTheRecord) {
  struct Case {
    const char* name;
    std::optional<int> record;  // stored before
    int stars;                  // of the finish
    int kept;
  };
  // A record outside 0 to 3 is treated as no record: with 9 stored, a finish with 1 star keeps 1.
  // The new stars are capped instead, so 7 becomes 3.
  const Case cases[] = {
      {"first finish", std::nullopt, 1, 1},
      {"better", 1, 3, 3},
      {"worse", 3, 0, 3},
      {"record above range", 9, 1, 1},
      {"record below range", -2, 0, 0},
      {"stars beyond three", 2, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredSettings::Values values{{"Coins", 40}};
    // With no record the key is left out altogether, since a stored 0 would already mean a
    // finished level.
    if (c.record) values["Stars.packing1"] = *c.record;
    LevelRecords::KeepBest(values, "packing1", c.stars);
    EXPECT_EQ(values.at("Stars.packing1"), c.kept);
    EXPECT_EQ(values.at("Coins"), 40);
  }
}

TEST_F(LevelRecordsTest, StoredStarsOutOfRangeReadAsNoneWithOneWarningAndTheLevelStaysFinished) {
  dir.Write("settings.json", R"({"Coins": 300, "Stars.packing1": 2, "Stars.packing2": 7, "Stars.burger_onion": -1})");
  StoredSettings settings(dir.Path());
  EXPECT_EQ(LevelRecords::BestStars(settings, "packing1"), 2);
  for (const char* level : {"packing2", "burger_onion"}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(LevelRecords::BestStars(settings, level), 0);
    // Read twice on purpose: the list of warnings below has one entry for each damaged level, not
    // one for each read.
    EXPECT_EQ(LevelRecords::BestStars(settings, level), 0);
    EXPECT_TRUE(LevelRecords::IsFinished(settings, level));
  }
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("\"Stars.packing2\" must be from 0 to 3, got 7"),
                                      HasSubstr("\"Stars.burger_onion\" must be from 0 to 3, got -1")));
  // A level without a key also gives 0 stars, with no warning; only IsFinished tells it from a
  // finish with 0 stars.
  EXPECT_EQ(LevelRecords::BestStars(settings, "pizza_salami"), 0);
  EXPECT_FALSE(LevelRecords::IsFinished(settings, "pizza_salami"));
  EXPECT_EQ(settings.GetCount("Coins"), 300);
}

// A record is one value of its own: a damaged one is left out, and the rest of the file (the
// coin total above all) is read as it is, not set aside with it.
TEST_F(LevelRecordsTest, AStoredStarsValueOfTheWrongTypeIsLeftOutAndTheCoinsStay) {
  // The last value is an integer but does not fit in 32 bits, so it is left out like the wrong
  // types.
  const char* damaged[] = {R"("three")", "true", "null", "2.5", "[3]", "4294967296"};
  for (const char* value : damaged) {
    SCOPED_TRACE(value);
    TempDataDir fresh;
    log.Clear();
    fresh.Write("settings.json",
                std::string(R"({"Coins": 1050, "Stars.packing1": 3, "Stars.packing2": )") + value + "}");
    StoredSettings settings(fresh.Path());
    EXPECT_EQ(settings.GetCount("Coins"), 1050);
    EXPECT_EQ(LevelRecords::BestStars(settings, "packing1"), 3);
    EXPECT_FALSE(LevelRecords::IsFinished(settings, "packing2"));
    EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("\"Stars.packing2\"")));
    EXPECT_THAT(fresh.Entries(), ElementsAre("settings.json")) << "nothing is set aside";

    // A change writes the whole file again from the values that were accepted, so the damaged
    // record disappears from disk while 1050 + 50 = 1100 and the good record stay.
    settings.AddInt("Coins", 50);
    EXPECT_EQ(nlohmann::json::parse(fresh.Read("settings.json")),
              (nlohmann::json{{"Coins", 1100}, {"Stars.packing1", 3}}));
  }
}

TEST_F(LevelRecordsTest, TheFirstUnfinishedLevelIsTheFirstWithoutARecord) {
  const std::vector<std::string> levels = {"packing1", "burger_tomato", "packing2"};
  struct Case {
    const char* name;
    std::vector<const char*> finished;
    int first;
  };
  // The result is an index into levels. With packing1 and packing2 done, burger_tomato at index 1
  // comes first; with all done the answer goes back to 0.
  const Case cases[] = {
      {"a new player", {}, 0},
      {"the first done", {"packing1"}, 1},
      {"a gap is filled first", {"packing1", "packing2"}, 1},
      {"all done starts over", {"packing1", "burger_tomato", "packing2"}, 0},
      {"a level out of the list does not count", {"sandbox"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredSettings settings;
    settings.Update([&](StoredSettings::Values& values) {
      // Even 0 stars make a record, which is all that counts as finished here.
      for (const char* level : c.finished) LevelRecords::KeepBest(values, level, 0);
    });
    EXPECT_EQ(LevelRecords::FirstUnfinished(settings, levels), c.first);
  }
  StoredSettings none;
  // An empty list gives 0 too, which is no valid index into it, so a caller must check the list
  // first.
  EXPECT_EQ(LevelRecords::FirstUnfinished(none, {}), 0);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

}  // namespace
}  // namespace rg::test
