/*
 * Walks a level through its recipe's stage list by moving one index and broadcasting the entry it
 * lands on. Awake finds the recipe and the containers and subscribes the steps; Start takes the
 * first step half a second later. From then on, completion reports and the restart controls drive
 * NextStage and LastStage, which both announce through SetState. Entering Finish by a forward step
 * times and rates the run, stores the coins and informs the completion view.
 */
#include "level_flow/ControllerScene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "camera/ControllerMoveCamera.h"
#include "common/Wait.h"
#include "level_flow/ContainerChangeStateLevelListener.h"
#include "level_flow/ContainerChangerStateLevel.h"
#include "level_flow/ICoinsView.h"
#include "level_flow/ICompletionView.h"
#include "level_flow/RecipeOfDish.h"
#include "level_flow/StageChannel.h"
#include "level_flow/StageStepRequests.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/LevelCompletion.h"
#include "platform/services/LevelRecords.h"
#include "platform/services/StoredSettings.h"
#include "platform/tween/Tweens.h"

namespace rg {

std::string ControllerScene::StageName(Stage stage) {
  if (const StageInfo* info = FindStage(stage)) return std::string(info->name);
  return std::to_string(static_cast<std::int32_t>(stage));
}

const char* ControllerScene::LayerName(Layer layer) {
  // The table's names are literals, so their views end in a terminating zero.
  for (const LayerInfo& info : kLayers)
    if (info.layer == layer) return info.name.data();
  return "";
}

namespace {
constexpr const char* kCoinsKey = "Coins";
}  // namespace

void ControllerScene::Awake() {
  Tweens::KillAll(true);
  // Taken here and not at the first stage, so the half second that Start waits counts toward the
  // finish time and the stars.
  startTime_ = Time::Now();

  recipe_ = recipeOfDish;
  if (!recipe_) {
    // Refused at load; a controller built in code without a recipe runs an empty level.
    Log::Error(Log::Cat("ControllerScene on '", Node().Path(), "': no recipeOfDish; the level has no stages"));
    recipe_ = std::make_shared<RecipeOfDish>();
  }
  // Read once: a later change to the asset's flag does not reach the broadcasts, while the stage
  // list is read again at every step.
  isStrictRecipe_ = recipe_->IsStrictRecipe();

  containerChangeStateLevelListener_ = Node().GetComponent<ContainerChangeStateLevelListener>();
  containerChangerStateLevel_ = Node().GetComponent<ContainerChangerStateLevel>();
  if (!containerChangeStateLevelListener_)
    Log::Error(Log::Cat("ControllerScene on '", Node().Path(),
                        "': no ContainerChangeStateLevelListener on its node; no stage will be broadcast"));
  if (!containerChangerStateLevel_)
    Log::Error(Log::Cat("ControllerScene on '", Node().Path(),
                        "': no ContainerChangerStateLevel on its node; completion reports will not advance the level"));

  if (containerChangerStateLevel_) containerChangerStateLevel_->AddChangeStageListener(*this, [this] { NextStage(); });
  if (controllerRestart) {
    controllerRestart->nextStageAction.Add(*this, [this] { NextStage(); });
    controllerRestart->lastStageAction.Add(*this, [this] { LastStage(); });
  }
  if (controllerUi) controllerUi->SetCoins(Coins());
}

void ControllerScene::Start() {
  // The callback runs after this call has returned, so it tests its reference again in case the
  // controller has gone by then.
  Ref<ControllerScene> self(this);
  StartRoutine(Wait::ForSeconds(0.5f, [self] {
    if (self) self->NextStage();
  }));
}

void ControllerScene::SetState(Stage stage) {
  // Stored before anyone is told, so a listener that asks State() during the broadcast gets the
  // new stage.
  currentStage = stage;
  StageChannel::Current().onStageEntered.Invoke(stage);
  if (containerChangeStateLevelListener_) containerChangeStateLevelListener_->Notify(stage, isStrictRecipe_);
}

void ControllerScene::NextStage() {
  // Steps first and enters second: with the default index 0 the first call enters entry 1, and an
  // index of -1 makes it enter entry 0.
  ++currentIndexStage;
  const auto& stages = recipe_->Stages();
  if (currentIndexStage < 0 || currentIndexStage >= static_cast<int>(stages.size()))
    throw std::out_of_range(Log::Cat("ControllerScene: no stage at index ", currentIndexStage, " of the recipe ('",
                                     recipe_->AssetPath(), "' has ", stages.size(), ")"));
  SetState(stages[static_cast<std::size_t>(currentIndexStage)]);
  // Runs after the broadcast, so listeners hear of Finish before the coins are stored.
  if (currentStage == Stage::Finish) Finish();
}

void ControllerScene::LastStage() {
  // The index rests at -1 below the first entry, so that the next step forward enters that
  // entry again however often the player stepped back.
  currentIndexStage = std::max(currentIndexStage - 1, -1);
  // From index 0 the step gives -1, the range check throws, and the stage in force stays as it
  // was. This path never calls Finish(), whichever entry it lands on.
  try {
    const auto& stages = recipe_->Stages();
    if (currentIndexStage < 0 || currentIndexStage >= static_cast<int>(stages.size()))
      throw std::out_of_range("stage index out of range");
    SetState(stages[static_cast<std::size_t>(currentIndexStage)]);
  } catch (...) {
    Log::Error("No more stages");
  }
}

void ControllerScene::Finish() {
  // The event and the coins are stored together (see LevelCompletion), so that a kill
  // cannot leave one without the other, and another game process cannot lose our coins.
  LevelResult result;
  result.seconds = Time::Now() - startTime_;
  result.rated = !starTimes.empty();
  result.stars = StarsFor(result.seconds, starTimes);
  // The award takes the zero-based build index, the record the number after it: index 2 pays 150
  // coins and is recorded as 3.
  result.coinsEarned = CoinsForLevel(CurrentLevel());
  const std::string levelName = LevelName();
  const int coins = LevelCompletion::Record(
      StoredSettings::Instance(), Analytics::Instance(), CurrentLevel() + 1, kCoinsKey, result.coinsEarned,
      [&](StoredSettings::Values& values) { LevelRecords::KeepBest(values, levelName, result.stars); });
  // Worked back from the total that Record returned: 250 with 100 earned gives 150.
  result.coinsBefore = std::max(coins - result.coinsEarned, 0);
  Ref<ICompletionView> view = viewComplete;
  if (view) view->SetResult(result);
  StartRoutine(Wait::ForSeconds(1.0f, [view] {
    if (view) view->Show();
  }));
  if (controllerMoveCamera) controllerMoveCamera->SetState(ControllerMoveCamera::State::LookAtFinish);
  if (controllerUi) controllerUi->SetCoins(coins);
}

int ControllerScene::CoinsForLevel(int buildIndex) {
  // Index 0 gives 50 and index 3 gives 200. The sum is done in 64 bits so that a huge index is
  // clamped to the int maximum instead of overflowing.
  const std::int64_t award = 50 * static_cast<std::int64_t>(buildIndex) + 50;
  return static_cast<int>(std::clamp<std::int64_t>(award, 0, std::numeric_limits<int>::max()));
}

int ControllerScene::StarsFor(double seconds, const std::vector<float>& starTimes) {
  int stars = 0;
  // With times 30, 45 and 60, a finish at 40 misses the first, earns 3 - 1 = 2 from the second and
  // 1 from the third; the maximum keeps 2. Meeting a time exactly counts.
  for (std::size_t i = 0; i < starTimes.size() && i < LevelRecords::kMaxStars; ++i)
    if (seconds <= starTimes[i]) stars = std::max(stars, LevelRecords::kMaxStars - static_cast<int>(i));
  return stars;
}

std::string ControllerScene::StarTimesProblem(const std::vector<float>& starTimes) {
  if (starTimes.empty()) return {};
  if (starTimes.size() != LevelRecords::kMaxStars)
    return Log::Cat("starTimes needs ", LevelRecords::kMaxStars, " times (for three, two and one star), got ",
                    starTimes.size());
  for (std::size_t i = 0; i < starTimes.size(); ++i) {
    // The negated comparisons here and below also refuse NaN, which compares false with
    // everything. Equal neighbours such as 30 and 30 are refused too.
    if (!(starTimes[i] > 0)) return Log::Cat("starTimes[", i, "] must be a time above 0 seconds, got ", starTimes[i]);
    if (i > 0 && !(starTimes[i] > starTimes[i - 1]))
      return Log::Cat("starTimes must increase (three stars come fastest), but [", i, "] = ", starTimes[i],
                      " is not above [", i - 1, "] = ", starTimes[i - 1]);
  }
  return {};
}

std::string ControllerScene::LevelName() const {
  std::string name = SceneManager::SceneName(CurrentLevel());
  return name.empty() ? std::to_string(CurrentLevel()) : name;
}

int ControllerScene::Coins() const { return StoredSettings::Instance().GetCount(kCoinsKey); }

int ControllerScene::CurrentLevel() const { return SceneManager::ActiveSceneBuildIndex(); }

}  // namespace rg
