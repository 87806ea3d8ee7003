#include "ui/UiTexts.h"

#include <map>

#include "platform/services/StoredSettings.h"

namespace rg {

std::optional<UiTexts::Language> UiTexts::forced_;

const std::vector<UiTexts::Entry>& UiTexts::All() {
  // The Russian column is the game's own wording, kept exactly (the trailing blank of the
  // cheese task included); a new stage's task goes in here with both languages.
  static const std::vector<Entry> kTable = {
      {"task.FillingBox", "Заполните коробку предметами", "Fill the box with the things"},
      {"task.ClosingBox", "Закройте коробку", "Close the box"},
      {"task.PaintingBox", "Покрасьте коробку", "Paint the box"},
      {"task.PlaceTomatoOnBoard", "Place the tomato on a cutting board", "Place the tomato on a cutting board"},
      {"task.PlaceOnionOnBoard", "Place the onion on a cutting board", "Place the onion on a cutting board"},
      {"task.PlaceSalamiOnBoard", "Place the salami on a cutting board", "Place the salami on a cutting board"},
      {"task.SliceTomato", "Slice tomato", "Slice the tomato"},
      {"task.SliceOnion", "Slice the onion", "Slice the onion"},
      {"task.SliceSalami", "Slice the salami", "Slice the salami"},
      {"task.PutDownBunOnPlate", "Put the first bun on a plate", "Put the first bun on a plate"},
      {"task.PutMiddleBunOnPlate", "Put on a medium bun", "Put on the middle bun"},
      {"task.PutTopBunOnPlate", "Put the top bun", "Put on the top bun"},
      {"task.PutCutlet", "Put the cutlet", "Put on the cutlet"},
      {"task.PutCheeseOnPlate", "Put cheese ", "Put on the cheese"},
      {"task.PutSliceTomatoOnPlate", "Put a slice of tomato", "Put on a slice of tomato"},
      {"task.PutSliceOnionOnPlate", "Put a slice of onion", "Put on a slice of onion"},
      {"task.PutSliceSalamiOnPlate", "Put a slice of salami", "Put on a slice of salami"},
      {"task.PourSeeds", "Sprinkle sesame seeds on the burger", "Sprinkle sesame seeds on the burger"},
      {"task.GrateCheese", "Grate the cheese", "Grate the cheese"},
      {"task.FryCutlet", "Fry the cutlet", "Fry the cutlet"},
      {"task.PutStackSalamiOnPlate", "Put the pile of salami on a plate", "Put the pile of salami on a plate"},
      {"task.FryPizza", "Bake the pizza", "Bake the pizza"},
      {"hud.grab", "ВЗЯТЬ", "GRAB"},
      {"hud.drop", "ПОЛОЖИТЬ", "DROP"},
      {"hud.cut", "РЕЗАТЬ", "CUT"},
      {"hud.grate", "ТЕРЕТЬ", "GRATE"},
      {"hud.tape", "КЛЕИТЬ", "TAPE"},
      {"hud.putBack", "ВЕРНУТЬ", "PUT BACK"},
      {"hud.great", "ОТЛИЧНО!", "GREAT!"},
      {"hud.next", "Дальше", "Next"},
      {"hud.again", "Ещё раз", "Again"},
      {"hud.levels", "Уровни", "Levels"},
      {"menu.levelName", "Level ", "Level "},
  };
  return kTable;
}

const std::string* UiTexts::Find(std::string_view key) {
  // One map per language, built once from the table.
  static const auto kByLanguage = [] {
    std::map<Language, std::map<std::string, std::string, std::less<>>> maps;
    for (const Entry& e : All()) {
      maps[Language::Russian].emplace(e.key, e.russian);
      maps[Language::English].emplace(e.key, e.english);
    }
    return maps;
  }();
  const auto& texts = kByLanguage.at(Current());
  auto it = texts.find(key);
  return it == texts.end() ? nullptr : &it->second;
}

UiTexts::Language UiTexts::Current() {
  if (forced_) return *forced_;
  return StoredSettings::Instance().GetInt(kSettingKey) == static_cast<int>(Language::English) ? Language::English
                                                                                               : Language::Russian;
}

void UiTexts::SetForced(std::optional<Language> language) { forced_ = language; }

std::optional<UiTexts::Language> UiTexts::Parse(std::string_view code) {
  if (code == "ru") return Language::Russian;
  if (code == "en") return Language::English;
  return std::nullopt;
}

}  // namespace rg
