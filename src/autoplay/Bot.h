#pragma once
#include <cstdint>

#include "autoplay/BotInput.h"
#include "level_flow/ControllerScene.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace rg {

class ControllerHand;
class GripPoint;
class PanelMoving;
class Scene;
class SceneNode;
class Target;

/// What a goal sees and does: the scene's state (stage, gripper, target, panel), the
/// player's input, the clock and the bot's own random generator (reaction delays, aim).
/// It never calls game components to act; it only reads them.
class Bot {
 public:
  explicit Bot(std::uint64_t seed);

  /// Starts a frame: takes the scene, the input queue and the replay time.
  void BeginFrame(Scene& scene, InputQueue& queue, double time);

  Scene& GetScene() const { return *scene_; }
  ControllerScene* Level() const { return level_.get(); }
  ControllerScene::Stage Stage() const;
  ControllerHand* Hand() const { return hand_.get(); }
  GripPoint* Gripper() const;
  Target* TargetPoint() const;
  /// Seconds since the bot's first frame.
  double Time() const { return time_; }
  BotInput& Input() { return input_; }
  const BotInput& Input() const { return input_; }

  /// Holds the stick so that the target moves toward `point` over the active panel, by
  /// inverting the hand controller's mapping of the stick onto the panel; lets go within
  /// `within`. Returns the distance left in the panel's plane.
  float SteerToward(Vec3 point, float within);
  /// The distance from the target to `point` in the active panel's plane.
  float PlanarDistance(Vec3 point) const;

  /// A random delay before the bot reacts, 0.05..0.25 s.
  float ReactionDelay();
  /// A small random aim offset in the horizontal plane, up to `radius`.
  Vec3 AimOffset(float radius);
  /// A uniform number in [lo, hi] from the bot's own generator.
  float Uniform(float lo, float hi);

  /// Makes the bot careless, with a generator of its own seeded by `seed` (the careful
  /// choices keep theirs, so a seed plays the same goals with or without carelessness).
  void PlayCarelessly(std::uint64_t seed);
  bool Careless() const { return careless_; }
  /// A uniform number in [lo, hi] from the careless generator; `lo` when not careless.
  float CarelessUniform(float lo, float hi);
  /// True with probability `p` when careless; never otherwise.
  bool CarelessChance(float p) { return careless_ && CarelessUniform(0.0f, 1.0f) < p; }

 private:
  PanelMoving* ActivePanel() const;
  void FindParts();

  Scene* scene_ = nullptr;
  std::uint64_t structure_ = ~0ull;
  Ref<ControllerScene> level_;
  Ref<ControllerHand> hand_;
  Ref<PanelMoving> firstPanel_;
  double time_ = 0;
  std::uint64_t rng_;
  bool careless_ = false;
  std::uint64_t carelessRng_ = 0;
  BotInput input_;
};

/// Waits a random reaction delay once a condition holds, and forgets it when the condition
/// lapses: `if (react.Due(bot, gripper is ready)) tap`.
class Reaction {
 public:
  bool Due(Bot& bot, bool condition);
  void Reset() { readyAt_ = -1; }

 private:
  double readyAt_ = -1;
};

}  // namespace rg
