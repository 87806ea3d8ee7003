#include "autoplay/Bot.h"

#include <algorithm>
#include <cmath>

#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "hand/PanelMoving.h"
#include "hand/Target.h"
#include "platform/scene/Scene.h"

namespace rg {

namespace {
// Full stick beyond this distance; less, down to a floor, as the target closes in, so that
// it slows down instead of overshooting.
constexpr float kFullStickDistance = 0.12f;
constexpr float kLeastStick = 0.25f;
}  // namespace

Bot::Bot(std::uint64_t seed) : rng_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

void Bot::BeginFrame(Scene& scene, InputQueue& queue, double time) {
  // The parts are looked up again only when the scene's tree changed, not every frame.
  if (&scene != scene_ || scene.StructureVersion() != structure_) {
    scene_ = &scene;
    structure_ = scene.StructureVersion();
    FindParts();
  }
  time_ = time;
  input_.BeginFrame(queue, time);
}

void Bot::FindParts() {
  level_ = scene_->FindFirstObjectOfType<ControllerScene>();
  hand_ = scene_->FindFirstObjectOfType<ControllerHand>();
  firstPanel_ = scene_->FindFirstObjectOfType<PanelMoving>();
}

ControllerScene::Stage Bot::Stage() const { return level_ ? level_->State() : ControllerScene::Stage::None; }

GripPoint* Bot::Gripper() const { return hand_ ? hand_->gripPoint.get() : nullptr; }
Target* Bot::TargetPoint() const { return hand_ ? hand_->GetTarget() : nullptr; }

PanelMoving* Bot::ActivePanel() const {
  if (ControllerHand* hand = hand_.get())
    if (PanelMoving* panel = hand->ActivePanel()) return panel;
  return firstPanel_.get();
}

float Bot::PlanarDistance(Vec3 point) const {
  Target* target = TargetPoint();
  PanelMoving* panel = ActivePanel();
  if (!target || !panel) return INFINITY;
  const Vec3 up = panel->Node().Up();
  Vec3 w = point - target->Node().Position();
  w = w - up * Vec3::Dot(w, up);
  return w.Magnitude();
}

float Bot::SteerToward(Vec3 point, float within) {
  Target* target = TargetPoint();
  PanelMoving* panel = ActivePanel();
  if (!target || !panel) {
    input_.ReleaseStick();
    return INFINITY;
  }
  // The hand controller pushes the target along right * stick.y + back * stick.x of the
  // panel; the stick that pushes along w is therefore (w . back, w . right).
  const SceneNode& p = panel->Node();
  const Vec3 up = p.Up();
  Vec3 w = point - target->Node().Position();
  w = w - up * Vec3::Dot(w, up);
  const float distance = w.Magnitude();
  if (distance <= within) {
    input_.ReleaseStick();
    return distance;
  }
  const Vec3 along = w / distance;
  const float strength = std::clamp(distance / kFullStickDistance, kLeastStick, 1.0f);
  input_.Stick(Vec2{Vec3::Dot(along, -p.Forward()), Vec3::Dot(along, p.Right())} * strength);
  return distance;
}

namespace {
// splitmix64: small, and the same numbers on every platform and build.
float NextUniform(std::uint64_t& state, float lo, float hi) {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  const double unit = static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
  return lo + static_cast<float>(unit) * (hi - lo);
}
}  // namespace

float Bot::Uniform(float lo, float hi) { return NextUniform(rng_, lo, hi); }

void Bot::PlayCarelessly(std::uint64_t seed) {
  careless_ = true;
  carelessRng_ = seed * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull;
}

float Bot::CarelessUniform(float lo, float hi) { return careless_ ? NextUniform(carelessRng_, lo, hi) : lo; }

float Bot::ReactionDelay() { return Uniform(0.05f, 0.25f); }

Vec3 Bot::AimOffset(float radius) {
  const float angle = Uniform(0.0f, 6.2831853f);
  const float r = radius * std::sqrt(Uniform(0.0f, 1.0f));
  return {r * std::cos(angle), 0.0f, r * std::sin(angle)};
}

bool Reaction::Due(Bot& bot, bool condition) {
  if (!condition) {
    readyAt_ = -1;
    return false;
  }
  if (readyAt_ < 0) readyAt_ = bot.Time() + bot.ReactionDelay();
  return bot.Time() >= readyAt_;
}

}  // namespace rg
