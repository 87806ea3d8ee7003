#pragma once
// The stage vocabulary: every stage a recipe may list, its name in level files and messages,
// and the key of the task text the HUD shows for it. One table; everything else reads it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rg {

/// The stages a level can be in. Numeric order is not play order: the recipe gives that;
/// the numbers are the ones level files and recordings use.
enum class Stage : std::int32_t {
  None = 0,
  FillingBox = 1,
  ClosingBox = 2,
  PaintingBox = 3,
  PlaceTomatoOnBoard = 4,
  PlaceOnionOnBoard = 5,
  PlaceSalamiOnBoard = 6,
  SliceTomato = 7,
  SliceOnion = 8,
  SliceSalami = 9,
  PutDownBunOnPlate = 10,
  PutMiddleBunOnPlate = 11,
  PutTopBunOnPlate = 12,
  PutCutlet = 13,
  PutCheeseOnPlate = 14,
  PutSliceTomatoOnPlate = 15,
  PutSliceOnionOnPlate = 16,
  PutSliceSalamiOnPlate = 17,
  PourSeeds = 18,
  GrateCheese = 19,
  Finish = 20,
  FryCutlet = 21,
  PutStackSalamiOnPlate = 22,
  FryPizza = 23,
};

/// What the game knows of one stage.
struct StageInfo {
  Stage stage;
  std::string_view name;     // in recipes, level files and log lines
  std::string_view taskKey;  // the HUD's text for it; None and Finish name no text
};

/// Every stage, in the order of its number.
inline constexpr std::array kStages = {
    StageInfo{Stage::None, "None", "task.None"},
    StageInfo{Stage::FillingBox, "FillingBox", "task.FillingBox"},
    StageInfo{Stage::ClosingBox, "ClosingBox", "task.ClosingBox"},
    StageInfo{Stage::PaintingBox, "PaintingBox", "task.PaintingBox"},
    StageInfo{Stage::PlaceTomatoOnBoard, "PlaceTomatoOnBoard", "task.PlaceTomatoOnBoard"},
    StageInfo{Stage::PlaceOnionOnBoard, "PlaceOnionOnBoard", "task.PlaceOnionOnBoard"},
    StageInfo{Stage::PlaceSalamiOnBoard, "PlaceSalamiOnBoard", "task.PlaceSalamiOnBoard"},
    StageInfo{Stage::SliceTomato, "SliceTomato", "task.SliceTomato"},
    StageInfo{Stage::SliceOnion, "SliceOnion", "task.SliceOnion"},
    StageInfo{Stage::SliceSalami, "SliceSalami", "task.SliceSalami"},
    StageInfo{Stage::PutDownBunOnPlate, "PutDownBunOnPlate", "task.PutDownBunOnPlate"},
    StageInfo{Stage::PutMiddleBunOnPlate, "PutMiddleBunOnPlate", "task.PutMiddleBunOnPlate"},
    StageInfo{Stage::PutTopBunOnPlate, "PutTopBunOnPlate", "task.PutTopBunOnPlate"},
    StageInfo{Stage::PutCutlet, "PutCutlet", "task.PutCutlet"},
    StageInfo{Stage::PutCheeseOnPlate, "PutCheeseOnPlate", "task.PutCheeseOnPlate"},
    StageInfo{Stage::PutSliceTomatoOnPlate, "PutSliceTomatoOnPlate", "task.PutSliceTomatoOnPlate"},
    StageInfo{Stage::PutSliceOnionOnPlate, "PutSliceOnionOnPlate", "task.PutSliceOnionOnPlate"},
    StageInfo{Stage::PutSliceSalamiOnPlate, "PutSliceSalamiOnPlate", "task.PutSliceSalamiOnPlate"},
    StageInfo{Stage::PourSeeds, "PourSeeds", "task.PourSeeds"},
    StageInfo{Stage::GrateCheese, "GrateCheese", "task.GrateCheese"},
    StageInfo{Stage::Finish, "Finish", "task.Finish"},
    StageInfo{Stage::FryCutlet, "FryCutlet", "task.FryCutlet"},
    StageInfo{Stage::PutStackSalamiOnPlate, "PutStackSalamiOnPlate", "task.PutStackSalamiOnPlate"},
    StageInfo{Stage::FryPizza, "FryPizza", "task.FryPizza"},
};

/// Number of stages: every value from `None` to the last.
inline constexpr int kStageCount = static_cast<int>(kStages.size());

namespace detail {
constexpr bool StageTableIsWhole() {
  for (std::size_t i = 0; i < kStages.size(); ++i) {
    const StageInfo& info = kStages[i];
    if (static_cast<std::size_t>(info.stage) != i || info.name.empty() || info.taskKey.empty()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kStages[j].name == info.name || kStages[j].taskKey == info.taskKey) return false;
  }
  return true;
}
}  // namespace detail
static_assert(
    detail::StageTableIsWhole(),
    "every stage needs one row of kStages, in the order of its number, with a name and a task key of its own");

/// Whether `stage` puts a food on the dish (a plating stage of a recipe).
constexpr bool PutsOnDish(Stage stage) {
  switch (stage) {
    case Stage::PutDownBunOnPlate:
    case Stage::PutMiddleBunOnPlate:
    case Stage::PutTopBunOnPlate:
    case Stage::PutCutlet:
    case Stage::PutCheeseOnPlate:
    case Stage::PutSliceTomatoOnPlate:
    case Stage::PutSliceOnionOnPlate:
    case Stage::PutSliceSalamiOnPlate:
    case Stage::PutStackSalamiOnPlate:
      return true;
    default:
      return false;
  }
}

/// The row of `stage`, or null for a number no stage has.
constexpr const StageInfo* FindStage(Stage stage) {
  const auto index = static_cast<std::int32_t>(stage);
  return index >= 0 && index < kStageCount ? &kStages[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace rg
