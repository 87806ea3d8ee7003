#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "autoplay/Autoplayer.h"
#include "food/Dish.h"
#include "food/ParticleFromJar.h"
#include "food/PreparedFoodObject.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"

namespace rg::test {
namespace {

// Seeds that lie on the top bun's upper half, within its radius (and a seed's size) of its axis.
int SeedsOnTop(const Scene& scene, const SceneNode& bun) {
  const Vec3 centre = bun.Position();
  const float radius = 0.5f * bun.LossyScale().x + 0.01f;
  int on = 0;
  for (const ParticleFromJar* seed : scene.FindObjectsOfType<ParticleFromJar>()) {
    const Vec3 p = seed->Node().Position();
    if (p.y >= centre.y && std::hypot(p.x - centre.x, p.z - centre.z) <= radius) ++on;
  }
  return on;
}

// The onion cheeseburger played by the bot, in this process so that the seeds can be counted
// where they came to rest: most of what the jar shakes out lands on the burger's top bun.
class SeedsOnTheBurgerTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SeedsOnTheBurgerTest, AtLeastHalfOfTheSeedsEndOnTheTopBun) {
  app::RegisterAllTypes();
  ContentErrors errors;
  auto project = Project::Load(ROBOGRIP_CONTENT_DIR, errors);
  ASSERT_TRUE(project) << errors.Texts().front();
  auto shared = std::make_shared<const Project>(std::move(*project));
  Services::Reset();
  Random::Seed(0);
  auto db = std::make_shared<AssetDatabase>(ROBOGRIP_CONTENT_DIR, shared->Layers());
  Engine engine;
  UseBuildList(engine, shared, db);
  LoadedScene loaded;
  ASSERT_TRUE(SceneLoader::LoadFile(*db, "levels/burger_onion.json", loaded, errors));
  engine.SetScene(SceneLoader::MakeScene(std::move(loaded), "burger_onion", 5));
  auto bot = std::make_shared<Autoplayer>(engine, GetParam(), 600.0);
  Input::AddSource(bot);
  for (int i = 0; i < 60'000 && bot->GetOutcome() == Autoplayer::Outcome::Playing; ++i) engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(bot->GetOutcome(), Autoplayer::Outcome::Finished);
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f);  // the last handful comes to rest

  const Scene& scene = engine.ActiveScene();
  const Dish* dish = scene.FindFirstObjectOfType<Dish>();
  ASSERT_TRUE(dish && !dish->PreparedFoods().empty());
  const PreparedFoodObject* top = dish->PreparedFoods().back().get();
  ASSERT_TRUE(top);
  const int seeds = static_cast<int>(scene.FindObjectsOfType<ParticleFromJar>().size());
  ASSERT_GE(seeds, 9 * 4);
  EXPECT_GE(2 * SeedsOnTop(scene, top->Node()), seeds) << SeedsOnTop(scene, top->Node()) << " of " << seeds;
  Services::Reset();
}

INSTANTIATE_TEST_SUITE_P(BotSeeds, SeedsOnTheBurgerTest, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace rg::test
