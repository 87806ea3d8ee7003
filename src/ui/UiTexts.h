#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

/// The interface's texts in every language the game speaks, one table keyed by name: the
/// task of each stage ("task.<StageName>"), the HUD's captions and the level menu's names.
/// Russian is the default; the stored setting "Language" (0 Russian, 1 English) or the
/// command line's --lang picks another.
class UiTexts {
 public:
  enum class Language { Russian = 0, English = 1 };
  static constexpr const char* kSettingKey = "Language";

  /// One key with its text in each language.
  struct Entry {
    std::string_view key;
    std::string_view russian;
    std::string_view english;
  };

  /// Every key of the table, in table order.
  static const std::vector<Entry>& All();
  /// The text of `key` in the current language; null for a key the table does not have.
  static const std::string* Find(std::string_view key);

  /// --lang when given, else the stored setting (an unknown number counts as Russian).
  static Language Current();
  /// Speaks `language` whatever the stored setting says (--lang); nullopt leaves it to the
  /// setting. Kept per run, with the engine running it.
  static void SetForced(std::optional<Language> language);
  /// "ru" or "en" as a language; nullopt for anything else.
  static std::optional<Language> Parse(std::string_view code);
};

}  // namespace rg
