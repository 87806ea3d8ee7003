#include "food/bot/DishResult.h"

#include <algorithm>
#include <cmath>

#include "autoplay/Bot.h"
#include "food/Dish.h"
#include "food/PreparedFoodObject.h"
#include "level_flow/RecipeOfDish.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {

using Stage = ControllerScene::Stage;

// How far a stage's foods may sit below the foods of the stage before (their middles): a
// thin slice resting on the edge of a thick cutlet still counts as on it.
constexpr float kStackSlack = 0.025f;

std::string Names(const std::vector<Stage>& stages) {
  std::string text;
  for (Stage s : stages) text += (text.empty() ? "" : ", ") + ControllerScene::StageName(s);
  return "[" + text + "]";
}

// Half the plate's width: its volume's footprint, else twice its release area.
float RimRadius(const Dish& dish) {
  if (const BoxCollider* volume = dish.Node().GetComponent<BoxCollider>()) {
    const Vec3 half = volume->Size() * 0.5f;
    return std::min(half.x, half.z);
  }
  return dish.Radius() * 2.0f;
}

// A stack leaves no food of its own on the dish: its slices are loose bodies laid on the
// plate. They stand for the stack's stage, in the recipe's place among the others.
void AddStackSlices(const Dish& dish, const std::vector<Stage>& wanted, std::vector<Stage>& placed,
                    std::vector<float>& lowest, std::vector<std::string>& wrong) {
  const auto stackAt = std::find(wanted.begin(), wanted.end(), Stage::PutStackSalamiOnPlate);
  if (stackAt == wanted.end()) return;
  const Vec3 centre = dish.PileAxis();
  const float rim = RimRadius(dish);
  float low = INFINITY;
  for (const auto& child : dish.Node().Children()) {
    if (!child->GetComponent<RigidBody>() || child->GetComponent<PreparedFoodObject>()) continue;
    const Vec3 at = child->Position();
    if (std::hypot(at.x - centre.x, at.z - centre.z) > rim)
      wrong.push_back(child->Name() + " lies beyond the plate's rim");
    low = std::min(low, at.y);
  }
  if (low == INFINITY) return;
  // Before the first run of a stage that the recipe puts after the stack.
  std::size_t i = 0;
  while (i < placed.size() && std::find(wanted.begin(), stackAt, placed[i]) != stackAt) ++i;
  placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(i), Stage::PutStackSalamiOnPlate);
  lowest.insert(lowest.begin() + static_cast<std::ptrdiff_t>(i), low);
}

}  // namespace

void CheckDishResult(Bot& bot, std::vector<std::string>& wrong) {
  const Dish* dish = bot.GetScene().FindFirstObjectOfType<Dish>();
  const ControllerScene* level = bot.Level();
  if (!dish || !level || !level->recipeOfDish) return;
  std::vector<Stage> wanted;
  // A run of one stage in the recipe (three salami slices in a row) is one run on the dish.
  for (Stage stage : level->recipeOfDish->Stages())
    if (PutsOnDish(stage) && (wanted.empty() || wanted.back() != stage)) wanted.push_back(stage);

  // The placed foods by stage, one entry for a run of foods of the same stage (a stack's
  // slices, say), with the lowest middle among them.
  std::vector<Stage> placed;
  std::vector<float> lowest;
  const Vec3 centre = dish->PileAxis();
  const float rim = RimRadius(*dish);
  for (const Ref<PreparedFoodObject>& food : dish->PreparedFoods()) {
    if (!food) {
      wrong.push_back("a food placed on the dish is gone");
      continue;
    }
    const Vec3 at = food->Node().Position();
    const float off = std::hypot(at.x - centre.x, at.z - centre.z);
    if (off > rim)
      wrong.push_back(food->Node().Name() + " lies " + std::to_string(off) +
                      " from the plate's middle, beyond its rim at " + std::to_string(rim));
    const Stage stage = food->TaskForThisObject();
    if (placed.empty() || placed.back() != stage) {
      placed.push_back(stage);
      lowest.push_back(at.y);
    } else {
      lowest.back() = std::min(lowest.back(), at.y);
    }
  }
  AddStackSlices(*dish, wanted, placed, lowest, wrong);
  if (placed != wanted) {
    wrong.push_back("the dish holds " + Names(placed) + ", the recipe puts " + Names(wanted));
    return;
  }
  for (std::size_t i = 1; i < lowest.size(); ++i)
    if (lowest[i] < lowest[i - 1] - kStackSlack)
      wrong.push_back("the foods of " + ControllerScene::StageName(placed[i]) + " lie " +
                      std::to_string(lowest[i - 1] - lowest[i]) + " below those of " +
                      ControllerScene::StageName(placed[i - 1]));
}

}  // namespace rg
