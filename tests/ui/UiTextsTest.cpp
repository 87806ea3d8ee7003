/*
 * Checks the table of interface texts and the choice of language. Some tests walk the whole table
 * for duplicate keys, empty texts and letters of the wrong script; others start from the users of
 * the table, the stage list and the JSON content, and look up each key they name. The last two
 * cover how the current language is picked and when a task label takes it on. The forced language
 * and the stored settings outlive a single test, so the fixture clears both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "level_flow/ControllerScene.h"
#include "platform/services/Services.h"
#include "ui/TextTask.h"
#include "ui/UiTexts.h"

namespace rg::test {
namespace {

using Language = UiTexts::Language;
using Stage = ControllerScene::Stage;

class UiTextsTest : public ::testing::Test {
 protected:
  UiTextsTest() { Services::Reset(); }
  ~UiTextsTest() override {
    // The forced language is static state; left set, it would decide the language for later tests
    // in the same process.
    UiTexts::SetForced(std::nullopt);
    Services::Reset();
  }
};

TEST_F(UiTextsTest, BothLanguagesCoverEveryKeyOnce) {
  std::set<std::string_view> keys;
  for (const UiTexts::Entry& e : UiTexts::All()) {
    // insert() reports false in `second` when the key is already in the set, which is how a
    // duplicate shows up.
    EXPECT_TRUE(keys.insert(e.key).second) << e.key << " is in the table twice";
    EXPECT_FALSE(e.russian.empty()) << e.key << " has no Russian text";
    EXPECT_FALSE(e.english.empty()) << e.key << " has no English text";
  }
}

// Letters of the other language's script in a text: Latin in Russian, Cyrillic in English.
std::string ForeignLetters(std::string_view text, Language language) {
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, and bytes from 0x80 up would then be negative and fail the range
    // checks below.
    const auto byte = static_cast<unsigned char>(text[i]);
    // Cyrillic letters are U+0400..U+04FF: two bytes in UTF-8, led by 0xD0..0xD3.
    const bool cyrillic = byte >= 0xD0 && byte <= 0xD3;
    const bool latin = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    // A Cyrillic letter is copied as both its bytes, so the failure message shows a readable
    // letter and not half of one.
    if (language == Language::Russian ? latin : cyrillic) found += text.substr(i, cyrillic ? 2 : 1);
    if (cyrillic) ++i;
  }
  return found;
}

TEST_F(UiTextsTest, EachLanguageIsWholeWithNoWordsOfTheOther) {
  for (const UiTexts::Entry& e : UiTexts::All()) {
    EXPECT_EQ(ForeignLetters(e.russian, Language::Russian), "") << e.key << ": \"" << e.russian << "\"";
    EXPECT_EQ(ForeignLetters(e.english, Language::English), "") << e.key << ": \"" << e.english << "\"";
    EXPECT_NE(e.russian, e.english) << e.key << " is not translated";
  }
}

TEST_F(UiTextsTest, EveryStageButNoneAndFinishHasATask) {
  for (const StageInfo& info : kStages) {
    const bool hasTask = info.stage != Stage::None && info.stage != Stage::Finish;
    // Comparing the two booleans fails both ways: on a played stage without a task text, and on
    // None or Finish having one.
    EXPECT_EQ(UiTexts::Find(info.taskKey) != nullptr, hasTask) << info.name;
  }
}

// Every key a content file names in a TextKey, with where it is.
void CollectKeys(const nlohmann::json& j, const std::string& where,
                 std::vector<std::pair<std::string, std::string>>& out) {
  // The walk goes on into the children of a match as well, and `where` grows by a name or an index
  // at each level, giving for example "levels/a.json:/nodes/0/components/1".
  if (j.is_object()) {
    if (auto type = j.find("type"); type != j.end() && *type == "TextKey")
      if (auto key = j.find("key"); key != j.end() && key->is_string())
        out.emplace_back(where, key->get<std::string>());
    for (const auto& [name, value] : j.items()) CollectKeys(value, where + "/" + name, out);
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) CollectKeys(j[i], where + "/" + std::to_string(i), out);
  }
}

TEST_F(UiTextsTest, EveryKeyTheContentNamesIsInTheTable) {
  namespace fs = std::filesystem;
  const fs::path content(ROBOGRIP_CONTENT_DIR);
  std::vector<std::pair<std::string, std::string>> keys;
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // With exceptions turned off, malformed JSON comes back as a discarded value, and such a file
    // is skipped instead of ending the test.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded()) CollectKeys(j, fs::relative(entry.path(), content).string() + ":", keys);
  }
  // Without this check the loop below would pass on an empty list, for instance if the walk
  // stopped recognising TextKey.
  EXPECT_FALSE(keys.empty()) << "no caption of the content is keyed";
  for (const auto& [where, key] : keys)
    EXPECT_NE(UiTexts::Find(key), nullptr) << where << ": no text has the key " << key;
}

TEST_F(UiTextsTest, TheLanguageComesFromTheCommandLineElseTheStoredSettingElseRussian) {
  struct Case {
    const char* name;
    int stored;  // -1: never stored
    std::optional<Language> forced;
    Language expected;
  };
  const Case cases[] = {
      {"nothing stored", -1, std::nullopt, Language::Russian},
      {"stored 1", 1, std::nullopt, Language::English},
      {"stored 0", 0, std::nullopt, Language::Russian},
      {"an unknown stored number", 7, std::nullopt, Language::Russian},
      {"--lang en over stored 0", 0, Language::English, Language::English},
      {"--lang ru over stored 1", 1, Language::Russian, Language::Russian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with no stored setting, so a row with -1 really tests the absent value and
    // not the number left by the row before.
    Services::Reset();
    if (c.stored >= 0) StoredSettings::Instance().SetInt(UiTexts::kSettingKey, c.stored);
    UiTexts::SetForced(c.forced);
    EXPECT_EQ(UiTexts::Current(), c.expected);
    // Find() must follow the same choice as Current(), so one known key is read in the expected
    // language too.
    EXPECT_EQ(*UiTexts::Find("hud.again"), c.expected == Language::English ? "Again" : "Ещё раз");
  }
  EXPECT_EQ(UiTexts::Parse("ru"), Language::Russian);
  EXPECT_EQ(UiTexts::Parse("en"), Language::English);
  // Parsing is exact: upper case, full names and the empty string give no language rather than a
  // default.
  for (const char* bad : {"", "RU", "de", "english"}) EXPECT_EQ(UiTexts::Parse(bad), std::nullopt) << bad;
}

TEST_F(UiTextsTest, TheTaskLabelSpeaksTheLanguageOfTheMomentItIsMade) {
  // The order matters: this label is made while nothing is forced or stored, so it gets the
  // Russian default and must keep it after English is forced on the next line.
  const TextTask russian;
  UiTexts::SetForced(Language::English);
  const TextTask english;
  EXPECT_EQ(*russian.TaskText(Stage::FillingBox), "Заполните коробку предметами");
  EXPECT_EQ(*russian.TaskText(Stage::PutCheeseOnPlate), "Положите сыр");  // the trailing blank is kept
  EXPECT_EQ(*english.TaskText(Stage::FillingBox), "Fill the box");
  EXPECT_EQ(russian.TaskText(Stage::Finish), nullptr);
}

}  // namespace
}  // namespace rg::test
