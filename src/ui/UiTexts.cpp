/*
 * Holds the table of interface texts and answers lookups in the language of the moment. Find picks
 * one of the maps built from the table on first use, and Current decides which: a forced language
 * first, the stored setting after it. Parse turns a language code into a value that SetForced
 * accepts. The language is read again at each lookup, so a change reaches later calls while texts
 * already copied out stay as they were.
 */
#include "ui/UiTexts.h"

#include <map>

#include "platform/runtime/Engine.h"
#include "platform/services/StoredSettings.h"

namespace rg {

namespace {
// Local to this file, so the forced language changes only through SetForced. It starts empty,
// which lets Current fall through to the stored setting.
struct ForcedLanguage {
  std::optional<UiTexts::Language> language;
};
}  // namespace

// Keys must be unique, because the lookup maps keep the first row of a key and ignore a later one.
// A progress text needs {} in both languages: TextTask puts the count there, so "Items {}" with 2
// of 4 reads "Items 2/4". The entries are views of string literals, which live as long as the
// program; a view of a temporary string would dangle here.
const std::vector<UiTexts::Entry>& UiTexts::All() {
  // Each language whole: a new text goes in here in both, Russian words only in the Russian
  // column and English only in the English one (a test holds them to it).
  static const std::vector<Entry> kTable = {
      {"task.FillingBox", "Заполните коробку предметами", "Fill the box"},
      {"task.ClosingBox", "Закройте коробку", "Close the box"},
      {"task.PaintingBox", "Покрасьте коробку", "Paint the box"},
      {"task.PlaceTomatoOnBoard", "Положите помидор на доску", "Put the tomato on the board"},
      {"task.PlaceOnionOnBoard", "Положите лук на доску", "Put the onion on the board"},
      {"task.PlaceSalamiOnBoard", "Положите салями на доску", "Put the salami on the board"},
      {"task.SliceTomato", "Нарежьте помидор", "Slice the tomato"},
      {"task.SliceOnion", "Нарежьте лук", "Slice the onion"},
      {"task.SliceSalami", "Нарежьте салями", "Slice the salami"},
      {"task.PutDownBunOnPlate", "Положите нижнюю булочку на тарелку", "Put the bottom bun on the plate"},
      {"task.PutMiddleBunOnPlate", "Положите среднюю булочку", "Put on the middle bun"},
      {"task.PutTopBunOnPlate", "Положите верхнюю булочку", "Put on the top bun"},
      {"task.PutCutlet", "Положите котлету", "Put on the cutlet"},
      {"task.PutCheeseOnPlate", "Положите сыр", "Put on the cheese"},
      {"task.PutSliceTomatoOnPlate", "Положите ломтик помидора", "Put on a slice of tomato"},
      {"task.PutSliceOnionOnPlate", "Положите кольцо лука", "Put on a slice of onion"},
      {"task.PutSliceSalamiOnPlate", "Положите ломтик салями", "Put on a slice of salami"},
      {"task.PourSeeds", "Посыпьте бургер кунжутом", "Sprinkle sesame seeds on the burger"},
      {"task.GrateCheese", "Натрите сыр", "Grate the cheese"},
      {"task.FryCutlet", "Обжарьте котлету", "Fry the cutlet"},
      {"task.PutStackSalamiOnPlate", "Выложите салями на тарелку", "Lay the salami on the plate"},
      {"task.FryPizza", "Испеките пиццу", "Bake the pizza"},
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
      {"menu.levelName", "Уровень ", "Level "},
      // guidance
      {"task.TapeBox", "Заклейте коробку скотчем", "Tape the box"},
      {"progress.items", "Предметы {}", "Items {}"},
      {"progress.softBalls", "Шарики {}", "Balls {}"},
      {"progress.wings", "Створки {}", "Wings {}"},
      {"progress.paint", "Покрашено {}", "Painted {}"},
      {"progress.cuts", "Разрезы {}", "Cuts {}"},
      {"progress.seeds", "Встряхивания {}", "Shakes {}"},
      {"progress.stack", "Ломтики {}", "Slices {}"},
      {"progress.toast", "Готовность {}", "Done {}"},
      {"progress.grate", "Натёрто {}", "Grated {}"},
      {"why.nothingInReach", "Рядом ничего нет", "Nothing in reach"},
      {"why.holdOn", "Задержите клешню на предмете", "Hold the claw on it a moment"},
      {"why.toBox", "Сначала поднесите его к коробке", "Bring it over the box first"},
      {"why.foldWing", "Закройте створку стиком", "Fold the flap down with the stick"},
      {"why.toSeam", "Поднесите скотч к шву коробки", "Bring the tape to the seam of the box"},
      {"why.toBoard", "Сначала положите его на доску", "Put it on the board first"},
      {"why.toPlate", "Сначала поднесите его к тарелке", "Bring it over the plate first"},
      {"why.toPlace", "Сначала поднесите его на место", "Bring it to its place first"},
      {"why.flame", "Наведите огонь на еду", "Hold the flame over the food"},
      {"why.paintFirst", "Сначала покрасьте коробку", "Paint the box first"},
      // completion view
      {"complete.time", "Время", "Time"},
      {"complete.coins", "Монеты", "Coins"},
      // level menu
      {"menu.finished", "Пройден", "Done"},
      {"menu.current", "Сейчас", "Playing"},
      // levels, by scene file name
      {"level.packing1", "Первая упаковка", "First packing"},
      {"level.burger_tomato", "Бургер с помидором", "Tomato burger"},
      {"level.packing2", "Вторая упаковка", "Second packing"},
      {"level.grilled_stack", "Стопка на гриле", "Grilled stack"},
      {"level.pizza_salami", "Пицца с салями", "Salami pizza"},
      {"level.burger_onion", "Чизбургер с луком", "Onion cheeseburger"},
      {"level.grilled_tower", "Двойная стопка на гриле", "Double grilled stack"},
      {"level.burger_double", "Двойной бургер с помидором", "Double tomato burger"},
      {"level.packing_more", "Полная коробка", "A full box"},
      {"level.packing_paint", "Яркая коробка", "A bright box"},
      {"level.burger_tall", "Высокий бургер", "Tall burger"},
      // pause overlay
      {"pause.title", "Пауза", "Paused"},
      {"pause.resume", "Продолжить", "Resume"},
      {"pause.restart", "Заново", "Restart"},
      // the browser's page
      {"web.addressNotUnderstood", "Адрес страницы не понят: открыт первый уровень",
       "The page's address was not understood: the first level is open"},
  };
  return kTable;
}

// The pointer leads into a map that does not change once built, so it stays good after the call.
// It keeps pointing at the text of the language it was found in; after a language change the
// caller has to look the key up again.
const std::string* UiTexts::Find(std::string_view key) {
  // One map per language, built once from the table.
  static const auto kByLanguage = [] {
    // The transparent std::less<> lets find take the string_view key directly, without building a
    // std::string for each lookup.
    std::map<Language, std::map<std::string, std::string, std::less<>>> maps;
    // Both maps are filled from the same row, so a key found in one language is found in the
    // other.
    for (const Entry& e : All()) {
      maps[Language::Russian].emplace(e.key, e.russian);
      maps[Language::English].emplace(e.key, e.english);
    }
    return maps;
  }();
  // at() throws for a language without a map. A new Language value therefore needs its own emplace
  // in the loop above before Current may return it.
  const auto& texts = kByLanguage.at(Current());
  auto it = texts.find(key);
  return it == texts.end() ? nullptr : &it->second;
}

UiTexts::Language UiTexts::Current() {
  // Comes before the setting, so with English forced and Russian stored the answer is English.
  if (const auto& forced = Engine::CurrentRunState<ForcedLanguage>().language) return *forced;
  // Only the stored number 1 gives English; 0, 7 or -1 all give Russian.
  return StoredSettings::Instance().GetInt(kSettingKey) == static_cast<int>(Language::English) ? Language::English
                                                                                               : Language::Russian;
}

// Takes effect at the next Find. Labels filled earlier keep their text until something sets them
// again.
void UiTexts::SetForced(std::optional<Language> language) {
  Engine::CurrentRunState<ForcedLanguage>().language = language;
}

// The match is exact and minds the case: "en" is English, while "EN" and "en-US" give nullopt.
// Handed on to SetForced, that nullopt clears a forced language instead of choosing one.
std::optional<UiTexts::Language> UiTexts::Parse(std::string_view code) {
  if (code == "ru") return Language::Russian;
  if (code == "en") return Language::English;
  return std::nullopt;
}

}  // namespace rg
