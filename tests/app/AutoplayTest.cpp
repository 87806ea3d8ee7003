/*
 * Tests the program from outside: each test builds a command line, runs it through RunRobogrip and
 * judges the exit code, the printed text and the files left behind. Exit 0 is success, 2 refused
 * input, 3 a bot that got stuck and 4 a finish with the wrong result. The central check plays a
 * level with the bot, records its input, replays that record for the same number of frames and
 * compares the state hashes. Tests that need a broken level edit a temporary copy of the content,
 * and saved data goes to temporary folders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kContent = fs::path(ROBOGRIP_SOURCE_DIR) / "content";

// The command-line option that opens a scene file of the content folder `content`.
std::string SceneOption(const std::string& file, const fs::path& content = kContent) {
  // The path becomes part of a command line, so it is quoted to survive spaces.
  return "--scene " + ShellQuote((content / file).string());
}

// The sandbox and the sample are scene files outside the build list.
const std::string kSandbox = SceneOption("levels/sandbox.json");

// A file that cannot be opened gives an empty string, which the JSON parser then rejects with an
// exception.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every match of `pattern`'s first group in `text`, in order.
std::vector<std::string> Captures(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  // A default-constructed iterator marks the end of the matches.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str());
  return out;
}

// Gives the last match, so a value printed repeatedly is read in its final state. No match gives
// an empty string, and two empty strings compare equal, so check for empty before comparing two
// captures.
std::string Capture(const std::string& text, const std::string& pattern) {
  auto all = Captures(text, pattern);
  return all.empty() ? std::string() : all.back();
}

// The stage list of the recipe that a level file's controller names.
std::vector<std::string> RecipeStages(const fs::path& levelFile) {
  // The controller stores the recipe as a path relative to the content folder. A level without one
  // gives an empty list, against which InRecipeOrder refuses any stage at all.
  const std::string recipe = Capture(ReadText(levelFile), "\"recipeOfDish\"\\s*:\\s*\"([^\"]+)\"");
  if (recipe.empty()) return {};
  return nlohmann::json::parse(ReadText(kContent / recipe))["_stages"].get<std::vector<std::string>>();
}

// Whether `seen` appears in `recipe` in the same order.
bool InRecipeOrder(const std::vector<std::string>& seen, const std::vector<std::string>& recipe) {
  // Stages may be skipped but not reordered: for the recipe A, B, C the list A, C passes and C, A
  // fails. An empty `seen` passes too, which is why the caller checks separately that stages were
  // printed.
  std::size_t at = 0;
  for (const std::string& stage : seen) {
    while (at < recipe.size() && recipe[at] != stage) ++at;
    if (at == recipe.size()) return false;
    // Stepping past the match means that a stage seen twice must also stand twice in the recipe.
    ++at;
  }
  return true;
}

// Plays the level that `level` names (--level N or --scene FILE), replays the record, and
// checks both runs end alike. `botOptions` go to autoplay only, `levelOptions` to both runs.
void PlayAndReplay(const std::string& level, const std::string& botOptions = {}, const std::string& levelOptions = {}) {
  // Names the options in every failure below, since many tests share this helper. A failed ASSERT
  // here leaves only the helper, and the calling test goes on.
  SCOPED_TRACE(level + botOptions + levelOptions);
  const std::string extra = botOptions + levelOptions;
  const TempDir dir;
  const std::string record = (dir.Path() / "record.json").string();
  const ProgramResult played = RunRobogrip("autoplay " + level + extra + " --record " + ShellQuote(record));
  ASSERT_EQ(played.exit, 0) << played.output;
  // The replay has no bot to decide when the level is over, so it must be told how many frames to
  // run.
  const std::string frames = Capture(played.output, "end: frame (\\d+) ");
  const std::string hash = Capture(played.output, "hash: ([0-9a-f]{16})");
  // Without these two checks, a changed output format could make both hashes empty and the
  // comparison below would pass.
  ASSERT_FALSE(frames.empty()) << played.output;
  ASSERT_FALSE(hash.empty()) << played.output;

  // The bot's own options are left out: whatever they changed in its play must already be in the
  // record. `autoplay` prints its hash unasked, while `run` is given --hash.
  const ProgramResult replayed =
      RunRobogrip("run " + level + levelOptions + " --frames " + frames + " --hash --input " + ShellQuote(record));
  ASSERT_EQ(replayed.exit, 0) << replayed.output;
  EXPECT_EQ(Capture(replayed.output, "hash: ([0-9a-f]{16})"), hash) << replayed.output;
  // The hash only tells that the runs differ; the stage lists help to show where they parted.
  EXPECT_EQ(Captures(replayed.output, "stage: (\\w+)"), Captures(played.output, "stage: (\\w+)"));
}

// Every level is played in build order on one fresh data folder, as a new player would:
// level i (from 1) earns 50 x i coins, so n levels earn 50 x (1 + 2 + ... + n).
TEST(AutoplayTest, EveryLevelOfTheBuildListIsPlayedToItsEndAndItsRecordReplaysIt) {
  const auto project = nlohmann::json::parse(ReadText(kContent / "project.json"));
  const auto buildList = project["buildList"].get<std::vector<std::string>>();
  ASSERT_FALSE(buildList.empty());
  // One folder serves the whole loop, so the coins of each level add to those before.
  const TempDir data;
  for (std::size_t i = 0; i < buildList.size(); ++i) {
    SCOPED_TRACE(buildList[i]);
    const std::string level = "--level " + std::to_string(i);
    const ProgramResult played = RunRobogrip("autoplay " + level + " --data " + ShellQuote(data.Path().string()));
    ASSERT_EQ(played.exit, 0) << played.output;
    EXPECT_EQ(CountLines(played.output, "result: ok"), 1) << played.output;
    const auto stages = Captures(played.output, "stage: (\\w+)");
    EXPECT_FALSE(stages.empty()) << played.output;
    // Compares with the recipe of this very level, so the expected order comes from the content
    // and not from the test.
    EXPECT_TRUE(InRecipeOrder(stages, RecipeStages(kContent / buildList[i]))) << played.output;
    EXPECT_THAT(played.output, HasSubstr(" done at t="));
    // Plays the level again without --data, so this second play adds nothing to the coins counted
    // below.
    PlayAndReplay(level);
  }
  const int n = static_cast<int>(buildList.size());
  // For three levels this is 50 * 3 * 4 / 2 = 300, that is 50 + 100 + 150.
  EXPECT_EQ(nlohmann::json::parse(ReadText(data.Path() / "settings.json"))["Coins"], 50 * n * (n + 1) / 2);
}

TEST(AutoplayTest, TheSampleSceneIsPlayedByItsGoalListWithTheDebugStageButtons) {
  // The debug option is passed as a level option because the replay needs the same buttons on
  // screen as the recorded run.
  PlayAndReplay(SceneOption("levels/sample.json"), "", " --debug");
}

TEST(AutoplayTest, TheSandboxGoalListIsDoneForSeedsOneToTwenty) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProgramResult played = RunRobogrip("autoplay " + kSandbox + " --seed " + std::to_string(seed));
    ASSERT_EQ(played.exit, 0) << played.output;
    // Each goal must be reported as done by name, so a run that ends well after skipping one still
    // fails.
    for (const char* goal : {"grab Cube1", "carry Cube1 to ReleasePoint", "grab Cube2", "carry Cube2 to ReleasePoint"})
      EXPECT_THAT(played.output, HasSubstr(std::string("autoplay: ") + goal + " done at t="));
  }
  // One seed is enough for the replay check. It goes in as a bot option, so the replay has to do
  // without it.
  PlayAndReplay(kSandbox, " --seed 7");
}

// A copy of the shipped content in which `from` is replaced by `to` in one level file.
class EditedContent {
 public:
  // Copies the whole content folder, because a level refers to other files in it. Only the first
  // occurrence of `from` is replaced, so it must be long enough to single out the intended place.
  EditedContent(const std::string& from, const std::string& to, const std::string& file = "levels/sandbox.json") {
    fs::copy(kContent, dir_.Path() / "content", fs::copy_options::recursive);
    const fs::path level = dir_.Path() / "content" / file;
    std::string text = ReadText(level);
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    found_ = at != std::string::npos;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(level, std::ios::binary) << text;
  }
  // Tests assert this first: if the level's text has changed, the edit does not apply and the
  // program would run on unedited content.
  bool Found() const { return found_; }
  std::string Folder() const { return ShellQuote((dir_.Path() / "content").string()); }
  /// Options that open `file` of this copy with this copy as the content folder.
  std::string Open(const std::string& file = "levels/sandbox.json") const {
    // A scene must lie inside the content folder, so opening the copied file also needs --content
    // to point at the copy.
    return SceneOption(file, dir_.Path() / "content") + " --content " + Folder();
  }

 private:
  TempDir dir_;
  bool found_ = false;
};

TEST(AutoplayTest, ABotThatCannotFinishExitsThreeNamingTheStageAndTheGoal) {
  // The second cube lies far beyond the table, where the target cannot go.
  const EditedContent content("\"position\": [-0.3, 0.85, 0.6]", "\"position\": [4, 0.85, 0.6]");
  ASSERT_TRUE(content.Found());
  const ProgramResult played = RunRobogrip("autoplay " + content.Open());
  EXPECT_EQ(played.exit, 3) << played.output;
  // The first cube is still carried out as usual, which ties the failure to the moved one.
  EXPECT_THAT(played.output, HasSubstr("autoplay: grab Cube1 done"));
  EXPECT_THAT(played.output, HasSubstr("autoplay: stuck: FillingBox: grab Cube2: not done within 30.00 s: "));
}

// The edit adds an inactive flag right after the object's name and leaves the rest of the level as
// it was.
TEST(AutoplayTest, AStageThatNoPlanPlaysIsStuckNamingTheStage) {
  // With its goal list switched off the sample level is played by the stage plans.
  const EditedContent content(R"("name": "AutoplayGoals",)", R"("name": "AutoplayGoals", "active": false,)",
                              "levels/sample.json");
  ASSERT_TRUE(content.Found());
  const ProgramResult played = RunRobogrip("autoplay " + content.Open("levels/sample.json"));
  EXPECT_EQ(played.exit, 3) << played.output;
  EXPECT_THAT(played.output, HasSubstr("autoplay: stuck: FillingBox: "));
  // The closing line is printed even when the bot gives up.
  EXPECT_THAT(played.output, HasSubstr("end: frame "));
}

TEST(AutoplayTest, BadInputIsRefusedBeforeAnyFrameWithNothingWritten) {
  const TempDir dir;
  // The goal now refers to an object that the level does not define.
  const EditedContent missing("\"object\": \"@cube2\"", "\"object\": \"@cube9\"");
  ASSERT_TRUE(missing.Found());
  const ProgramResult dangling =
      RunRobogrip("autoplay " + missing.Open() + " --record " + ShellQuote((dir.Path() / "r.json").string()));
  EXPECT_EQ(dangling.exit, 2) << dangling.output;
  EXPECT_THAT(dangling.output, HasSubstr("levels/sandbox.json"));
  EXPECT_THAT(dangling.output, HasSubstr("cube9"));
  // A refused scene must not leave even an empty record behind.
  EXPECT_FALSE(fs::exists(dir.Path() / "r.json"));

  // The parent folders do not exist, so the record cannot be created. The program has to notice
  // this before playing, not when it saves at the end.
  const std::string unwritable = (dir.Path() / "no/such/folder/r.json").string();
  const ProgramResult refused = RunRobogrip("autoplay " + kSandbox + " --record " + ShellQuote(unwritable));
  EXPECT_EQ(refused.exit, 2) << refused.output;
  EXPECT_THAT(refused.output, HasSubstr("cannot write"));
  EXPECT_THAT(refused.output, ::testing::Not(HasSubstr("stage:")));
  // Covers both refusals: no record was written and no missing folder was created. The edited
  // content lives in a directory of its own and does not count here.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(AutoplayTest, AMalformedInputScriptOrChaosSeedIsRefusedBeforeAnyFrame) {
  const TempDir dir;
  // The first entry is valid and the second has text for its time. Entries are counted from 0, so
  // the message must name entry 1.
  dir.Write("bad.json", R"([{"t": 0.5, "stick": [0, 1]}, {"t": "soon", "tap": "interact"}])");
  const ProgramResult script =
      RunRobogrip("autoplay --level 0 --input " + ShellQuote((dir.Path() / "bad.json").string()));
  EXPECT_EQ(script.exit, 2) << script.output;
  EXPECT_THAT(script.output, HasSubstr("bad.json: entry 1, \"t\""));
  EXPECT_THAT(script.output, ::testing::Not(HasSubstr("stage:")));
  // The quoted pair reaches the program as an empty argument; the others are a word, a negative
  // number and a fraction.
  for (const char* seed : {"x", "-1", "1.5", "''"}) {
    const ProgramResult chaos = RunRobogrip(std::string("autoplay --level 0 --chaos ") + seed);
    EXPECT_EQ(chaos.exit, 2) << seed << chaos.output;
    EXPECT_THAT(chaos.output, HasSubstr("--chaos needs an unsigned integer seed")) << seed;
  }
}

// The first entries of a record of the bot's careful play of level 0, up to its `taps`-th
// interact tap: a replay that leaves the first item held (1) or just let go into the box (2).
std::string RecordUpToTap(const TempDir& dir, int taps) {
  const std::string record = (dir.Path() / "full.json").string();
  const ProgramResult played = RunRobogrip("autoplay --level 0 --record " + ShellQuote(record));
  // An ASSERT cannot be used in a function that returns a value, so failure is reported as an
  // empty path, which the caller checks.
  if (played.exit != 0) return {};
  nlohmann::json entries = nlohmann::json::parse(ReadText(record));
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& entry : entries) {
    kept.push_back(entry);
    // The counter drops only on entries with a tap. For two taps the first leaves 1 and the loop
    // goes on; the second leaves 0 and ends it, with that tap already kept. A record with fewer
    // taps is kept whole.
    if (entry.contains("tap") && --taps == 0) break;
  }
  const std::string name = "up_to_tap_" + std::to_string(kept.size()) + ".json";
  dir.Write(name, kept.dump());
  return (dir.Path() / name).string();
}

// The bot takes a level over where a replay left it and finishes it with the right result;
// its record, the replay's events first, replays the whole run.
TEST(AutoplayTest, TheBotTakesOverWhereAReplayLeavesAnItemHeldOrInTheBox) {
  for (int taps : {1, 2}) {
    SCOPED_TRACE(std::to_string(taps) + " taps");
    const TempDir dir;
    const std::string input = RecordUpToTap(dir, taps);
    ASSERT_FALSE(input.empty());
    const std::string record = (dir.Path() / "takeover.json").string();
    const ProgramResult played =
        RunRobogrip("autoplay --level 0 --seed 3 --input " + ShellQuote(input) + " --record " + ShellQuote(record));
    ASSERT_EQ(played.exit, 0) << played.output;
    // Shows that the bot really started from the replayed state.
    EXPECT_THAT(played.output, HasSubstr("autoplay: takes over at t="));
    EXPECT_EQ(CountLines(played.output, "result: ok"), 1) << played.output;
    const std::string frames = Capture(played.output, "end: frame (\\d+) ");
    // Neither the seed nor the first input script is passed: the new record alone must hold the
    // replayed part and what the bot did after it.
    const ProgramResult replayed =
        RunRobogrip("run --level 0 --frames " + frames + " --hash --input " + ShellQuote(record));
    EXPECT_EQ(Capture(replayed.output, "hash: ([0-9a-f]{16})"), Capture(played.output, "hash: ([0-9a-f]{16})"));
  }
}

// Stepped past filling and closing with the debug stage button, the first level reaches
// Finish with its items on the table and its wings open: a wrong result, exit 4.
TEST(AutoplayTest, AFinishReachedWithoutTheWorkIsAWrongResult) {
  const TempDir dir;
  // The next-stage button's middle on the default 540 x 960 screen, pressed twice.
  dir.Write("skip.json", R"([{"t": 1.0, "press": [495, 845]}, {"t": 1.02, "release": [495, 845]},
                              {"t": 1.5, "press": [495, 845]}, {"t": 1.52, "release": [495, 845]}])");
  const ProgramResult played =
      RunRobogrip("autoplay --level 0 --debug --input " + ShellQuote((dir.Path() / "skip.json").string()));
  EXPECT_EQ(played.exit, 4) << played.output;
  // The dot stops at the end of the line, so both complaints below must stand in one result line.
  const std::string result = Capture(played.output, "(result: .*)");
  EXPECT_THAT(result, HasSubstr("result: wrong: Cube is not in the box")) << played.output;
  EXPECT_THAT(result, HasSubstr("Flap is not shut")) << played.output;
}

// A careless run is the same run again for the same seeds, and its record replays it.
TEST(AutoplayTest, ACarelessRunFinishesRightAndItsRecordReplaysIt) {
  const ProgramResult played = RunRobogrip("autoplay --level 0 --chaos 5");
  ASSERT_EQ(played.exit, 0) << played.output;
  EXPECT_EQ(CountLines(played.output, "result: ok"), 1) << played.output;
  // The chaos seed goes to the bot only. The replay therefore has to reproduce the careless play
  // from the recorded input, without any chaos of its own.
  PlayAndReplay("--level 0", " --chaos 5");
}

TEST(AutoplayTest, RunHashRepeatsAndAOneFrameChangeOfTheInputChangesIt) {
  const TempDir dir;
  const std::string replay = (kContent / "replays/hand_sandbox.json").string();
  // The shipped replay is read into memory and the changed version is written to the temporary
  // folder, so the original stays as it is.
  std::string shifted = ReadText(replay);
  const std::string first = "{\"t\": 0.8,";
  // The replacement below needs this text; without the check a reworded replay file would end in
  // an exception instead of a clear failure.
  ASSERT_NE(shifted.find(first), std::string::npos);
  shifted.replace(shifted.find(first), first.size(), "{\"t\": 0.81667,");  // one frame later
  dir.Write("shifted.json", shifted);
  // Both inputs run for the same 400 frames, so a different hash comes from the input and not from
  // the length of the run. EXPECT is used because an ASSERT cannot stand in a lambda that returns
  // a value.
  auto hashOf = [](const std::string& input) {
    const ProgramResult r = RunRobogrip("run " + kSandbox + " --frames 400 --hash --input " + ShellQuote(input));
    EXPECT_EQ(r.exit, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("end: frame 400 t="));
    return Capture(r.output, "hash: ([0-9a-f]{16})");
  };
  const std::string once = hashOf(replay);
  // Keeps the next check from passing on two empty hashes.
  ASSERT_FALSE(once.empty());
  EXPECT_EQ(hashOf(replay), once);
  EXPECT_NE(hashOf((dir.Path() / "shifted.json").string()), once);
}

TEST(RunCommandTest, AScenePathPlaysLikeItsBuildIndexAndMustLieInTheContentFolder) {
  const auto buildList = nlohmann::json::parse(ReadText(kContent / "project.json"))["buildList"];
  const std::string last = std::to_string(buildList.size() - 1);
  // Separate folders give both runs the same start without coins; in a shared one the second run
  // would begin with the first one's award.
  const TempDir indexData, fileData;
  const ProgramResult byIndex =
      RunRobogrip("autoplay --level " + last + " --data " + ShellQuote(indexData.Path().string()));
  const ProgramResult byFile = RunRobogrip("autoplay " + SceneOption(buildList.back().get<std::string>()) + " --data " +
                                           ShellQuote(fileData.Path().string()));
  ASSERT_EQ(byFile.exit, 0) << byFile.output;
  EXPECT_EQ(Capture(byFile.output, "hash: ([0-9a-f]{16})"), Capture(byIndex.output, "hash: ([0-9a-f]{16})"));
  // The last of three levels would earn 50 * 3 = 150. A scene opened by path must therefore be
  // matched to its place in the build list, or the award would differ.
  EXPECT_EQ(Capture(byFile.output, "coins (\\d+)"),
            std::to_string(50 * buildList.size()));  // it earns its place's coins

  // Each row is a command line and a part of the message it must print. The scene rows leave the
  // content folder by an absolute path and by "..", name a file that does not exist, or clash with
  // --level. The others give malformed, unsupported or repeated values, and one gives `run` an
  // option that `shot` and `play` know but it does not.
  const struct {
    std::string args;
    std::string message;
  } refused[] = {
      {"run --scene /etc/hostname", "lies outside the content folder"},
      {"run --scene " + ShellQuote((kContent / "../README.md").string()), "lies outside the content folder"},
      {"run --scene " + ShellQuote((kContent / "levels/none.json").string()), "no such scene file"},
      {"run --level 0 --scene " + ShellQuote((kContent / "levels/sandbox.json").string()), "not both"},
      {"autoplay --scene /etc/hostname", "lies outside the content folder"},
      {"run --level 0 --size 540", "--size needs WIDTHxHEIGHT"},
      {"run --level 0 --hash --hash", "given more than once"},
      {"run --level 0 --debug --debug", "given more than once"},
      {"shot --level 0 --out x.png --lang de", "--lang needs ru or en, got 'de'"},
      {"shot --level 0 --out x.png --samples 3", "--samples needs 1, 2 or 4 samples per pixel, got '3'"},
      {"play --samples 8", "--samples needs 1, 2 or 4"},
      {"run --level 0 --samples 2", "unknown option '--samples'"},
      {"autoplay --level 0 --lang ru --lang en", "given more than once"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.args);
    const ProgramResult r = RunRobogrip(c.args);
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr(c.message));
    // Together with exit code 2 this shows that the command was refused and did not run to an end.
    EXPECT_THAT(r.output, ::testing::Not(HasSubstr("end: frame")));
  }
}

TEST(RunCommandTest, TheEventLogNamesGrabsReleasesAndCoinAwardsWithTheirFrame) {
  const std::string replay = ShellQuote((kContent / "replays/hand_sandbox.json").string());
  const ProgramResult r = RunRobogrip("run " + kSandbox + " --frames 400 --events --input " + replay);
  ASSERT_EQ(r.exit, 0) << r.output;
  // The pattern wants two plain words after the time, so a coin award, whose amount starts with a
  // plus sign, would not show up in this list.
  const auto events = Captures(r.output, "event: frame \\d+ t=[0-9.]+ (\\w+ \\w+)");
  EXPECT_EQ(events, (std::vector<std::string>{"grab Cube1", "release Cube1"})) << r.output;

  const TempDir data;
  const ProgramResult finished = RunRobogrip("autoplay --level 0 --events --data " + ShellQuote(data.Path().string()));
  ASSERT_EQ(finished.exit, 0) << finished.output;
  // googletest matches with its own regular expressions, which do not take \d everywhere, hence
  // [0-9] here and \d in the std::regex patterns.
  EXPECT_THAT(finished.output, ::testing::ContainsRegex("event: frame [0-9]+ t=[0-9.]+ coins \\+50 total 50"));
  EXPECT_THAT(finished.output, HasSubstr("stage Finish coins 50"));
}

TEST(RunCommandTest, HeadlessCommandsNeverTouchThePlayersData) {
  const TempDir home;
  // Removing both variables leaves the home folder as the usual place for user data. It points to
  // an empty temporary folder, so a stray write would be seen there.
  const std::string environment = "env -u ROBOGRIP_DATA_DIR -u XDG_DATA_HOME HOME=" + ShellQuote(home.Path().string());
  const ProgramResult played = RunRobogrip("autoplay --level 0", environment);
  ASSERT_EQ(played.exit, 0) << played.output;
  EXPECT_THAT(played.output, HasSubstr("coins 50"));  // a fresh folder: no coins before
  EXPECT_TRUE(fs::is_empty(home.Path()));
  // `run` is checked as well as `autoplay`, in the same home folder.
  const ProgramResult again = RunRobogrip("run --level 0 --frames 10", environment);
  EXPECT_EQ(again.exit, 0) << again.output;
  EXPECT_TRUE(fs::is_empty(home.Path()));

  const TempDir data;
  // The counterpart: in the same environment, naming a folder does save the coins, so the empty
  // home above is not just a sign that saving never works.
  const ProgramResult kept = RunRobogrip("autoplay --level 0 --data " + ShellQuote(data.Path().string()), environment);
  ASSERT_EQ(kept.exit, 0) << kept.output;
  EXPECT_EQ(nlohmann::json::parse(ReadText(data.Path() / "settings.json"))["Coins"], 50);
}

}  // namespace
}  // namespace rg::test
