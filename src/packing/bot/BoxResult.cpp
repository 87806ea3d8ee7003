/*
 * Compares the packed box with what the level asks and appends one sentence to a list for each
 * shortfall. Item positions are checked whenever the pack registry and the level exist, while
 * wings and paint are checked only when the recipe contains their stage. Existing entries in the
 * list are kept.
 */
#include "packing/bot/BoxResult.h"

#include <algorithm>
#include <cstdio>

#include "autoplay/Bot.h"
#include "level_flow/RecipeOfDish.h"
#include "movable/MovedObject.h"
#include "packing/Box.h"
#include "packing/BoxWing.h"
#include "packing/ControllerPackObjects.h"
#include "packing/ControllerPaint.h"
#include "packing/TapeStrip.h"
#include "packing/bot/BoxVolume.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// The taped share of the seam that counts as taped end to end.
constexpr float kTapedResult = 0.99f;

// A level without a recipe counts as having no stages, so the wing and paint checks are skipped.
bool RecipeHas(const ControllerScene& level, Stage stage) {
  if (!level.recipeOfDish) return false;
  const auto& stages = level.recipeOfDish->Stages();
  return std::find(stages.begin(), stages.end(), stage) != stages.end();
}

std::string Share(float f) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", f);
  return text;
}

void CheckPainting(Bot& bot, std::vector<std::string>& wrong) {
  if (!bot.GetScene().FindFirstObjectOfType<Box>()) return;
  // The level asks for a share of the visible faces painted, all the cans' colours together.
  const ControllerPaint* paint = bot.GetScene().FindFirstObjectOfType<ControllerPaint>();
  const float asked = paint ? paint->coverageToTape : 0.0f;
  const float painted = paint ? paint->BoxCoverage() : 0.0f;
  // The first test catches a bare box in a level that asks for 0, since 0 < 0 alone would let it
  // pass.
  if (painted <= 0 || painted < asked)
    wrong.push_back("the box is painted " + Share(painted) + ", the level asks " + Share(asked));
  const TapeStrip* tape = bot.GetScene().FindFirstObjectOfType<TapeStrip>();
  // A missing strip counts as 0 and is reported like an untaped seam.
  const float taped = tape ? tape->Progress() : 0.0f;
  if (taped < kTapedResult) wrong.push_back("the seam is taped " + Share(taped) + " of its length");
}

}  // namespace

void CheckBoxResult(Bot& bot, std::vector<std::string>& wrong) {
  const ControllerPackObjects* registry = ControllerPackObjects::Instance();
  const ControllerScene* level = bot.Level();
  if (!registry || !level) return;
  // Empty references and objects that are not pack objects are passed over before the position
  // test.
  for (const Ref<MovedObject>& object : registry->PackObjects())
    if (object && ControllerPackObjects::IsPackObject(*object) && !InsideBox(object->Node()))
      wrong.push_back(object->Node().Name() + " is not in the box");
  if (RecipeHas(*level, Stage::ClosingBox))
    for (const BoxWing* wing : bot.GetScene().FindObjectsOfType<BoxWing>())
      if (wing->IsRotate()) wrong.push_back(wing->Node().Name() + " is not shut");
  if (RecipeHas(*level, Stage::PaintingBox)) CheckPainting(bot, wrong);
}

}  // namespace rg
