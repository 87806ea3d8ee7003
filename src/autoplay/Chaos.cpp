/*
 * Picks at random what a careless player does between two goals and returns it as a list of goals,
 * which may be empty. Interlude draws whether to act, then what to do, and builds goals that carry
 * their own random durations. Wander and VisitMenu are defined here, and the others are shared
 * primitives. Places for holding a carried thing come from a registry filled through
 * RegisterPlaces, so they can be picked only after registration. The order of the draws matters:
 * adding or moving one changes what a given seed plays.
 */
#include "autoplay/Chaos.h"

#include <cmath>
#include <map>

#include "autoplay/Bot.h"
#include "autoplay/Goals.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "level_flow/ILevelMenu.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {

// The share of goals done after which the careless player does something.
constexpr float kInterludeChance = 0.5f;
// How far from the target a wander heads, at most.
constexpr float kWanderRadius = 0.25f;

// Built on the first call, so code that registers during static initialisation finds it ready. The
// map is walked in name order, which keeps the list of places independent of the order of
// registration.
std::map<std::string, CarelessPlaces>& Places() {
  static std::map<std::string, CarelessPlaces> places;
  return places;
}

bool Carrying(Bot& bot) {
  const GripPoint* grip = bot.Gripper();
  return grip && grip->CurrentObject() &&
         (grip->state() == GripPointState::Raise || grip->state() == GripPointState::ReadyToRelease);
}

/// Pushes the stick toward a random point near the target for a while; may let go of the
/// stick part of the way and tap interact at a random moment.
class Wander : public Goal {
 public:
  // seconds_ must stay declared before letGoAt_ and tapAt_, which are computed from it. With
  // seconds_ at 1.0 and a draw of 0.4 the stick is let go after 0.4 s, yet the goal runs the full
  // second. A tapAt_ of -1 means no tap.
  explicit Wander(Bot& bot)
      : seconds_(bot.CarelessUniform(0.3f, 1.5f)),
        letGoAt_(bot.CarelessChance(0.4f) ? bot.CarelessUniform(0.1f, 0.9f) * seconds_ : seconds_),
        tapAt_(bot.CarelessChance(0.4f) ? bot.CarelessUniform(0.0f, 1.0f) * seconds_ : -1.0f) {
    const float angle = bot.CarelessUniform(0.0f, 6.2831853f);
    const float r = kWanderRadius * bot.CarelessUniform(0.3f, 1.0f);
    offset_ = Vec3{r * std::cos(angle), 0.0f, r * std::sin(angle)};
  }
  std::string Name() const override { return "wander"; }
  GoalStatus Step(Bot& bot) override {
    // Timed and aimed from the first Step, not from construction: of two queued wanders, the
    // second heads off from where the first has left the target.
    if (start_ < 0) {
      start_ = bot.Time();
      if (Target* target = bot.TargetPoint()) destination_ = target->Node().Position() + offset_;
    }
    const double t = bot.Time() - start_;
    // Checked before the end of the wander, so a tap drawn for the last moment still goes out.
    if (tapAt_ >= 0 && t >= tapAt_) {
      bot.Input().TapInteract();
      tapAt_ = -1;
    }
    if (t >= seconds_) {
      bot.Input().ReleaseStick();
      return GoalStatus::Done();
    }
    if (t < letGoAt_)
      bot.SteerToward(destination_, 0.005f);
    else
      bot.Input().ReleaseStick();
    return GoalStatus::Running();
  }
  std::string Waiting(Bot&) const override { return "the end of the wander"; }

 private:
  float seconds_;
  float letGoAt_;
  float tapAt_;
  Vec3 offset_;
  Vec3 destination_;
  double start_ = -1;
};

/// Opens the level menu with the HUD's button, looks at it a moment and closes it.
class VisitMenu : public Goal {
 public:
  VisitMenu(Bot& bot, Ref<SceneNode> openButton)
      : look_(bot.CarelessUniform(0.2f, 1.2f)), open_(std::move(openButton)) {}
  std::string Name() const override { return "open and close the menu"; }
  GoalStatus Step(Bot& bot) override {
    if (!pressed_) {
      const GoalStatus status = open_.Step(bot);
      if (status.kind != GoalStatus::Kind::Done) return status;
      pressed_ = true;
      openedAt_ = bot.Time();
    }
    if (bot.Time() - openedAt_ < look_) return GoalStatus::Running();
    // Created once and kept, because its press and release fall on different frames.
    if (!close_) {
      SceneNode* menu = nullptr;
      if (auto* hud = bot.GetScene().FindFirstObjectOfType<ILevelMenu>()) menu = hud->CanvasMenu();
      SceneNode* close = menu ? menu->Find("Close") : nullptr;
      if (!close) return GoalStatus::Stuck("the menu has no close button");
      close_ = std::make_unique<PressButton>(Ref<SceneNode>(close));
    }
    return close_->Step(bot);
  }
  std::string Waiting(Bot& bot) const override { return pressed_ && close_ ? close_->Waiting(bot) : "the menu"; }

 private:
  double look_;
  PressButton open_;
  bool pressed_ = false;
  double openedAt_ = 0;
  std::unique_ptr<PressButton> close_;
};

std::vector<Ref<SceneNode>> AllPlaces(Bot& bot) {
  std::vector<Ref<SceneNode>> all;
  for (const auto& [name, places] : Places())
    for (Ref<SceneNode>& place : places(bot))
      if (place) all.push_back(std::move(place));
  return all;
}

Ref<SceneNode> MenuButton(Bot& bot) {
  auto* hud = bot.GetScene().FindFirstObjectOfType<ILevelMenu>();
  return Ref<SceneNode>(hud ? hud->OpenMenuButton() : nullptr);
}

}  // namespace

void Chaos::RegisterPlaces(const std::string& name, CarelessPlaces places) { Places()[name] = std::move(places); }

GoalList Chaos::Interlude(Bot& bot) {
  GoalList goals;
  if (!bot.CarelessChance(kInterludeChance)) return goals;
  const float pick = bot.CarelessUniform(0.0f, 1.0f);
  if (pick < 0.2f && Carrying(bot)) {
    if (const auto places = AllPlaces(bot); !places.empty()) {
      // The factor stays below 1 so that the index stays below the size: for three places the
      // largest draw gives 2.997, cut to 2.
      const auto i = static_cast<std::size_t>(bot.CarelessUniform(0.0f, 0.999f) * static_cast<float>(places.size()));
      goals.push_back(std::make_unique<HoldStill>(bot.CarelessUniform(0.5f, 2.0f), places[i]));
      return goals;
    }
  }
  // Also takes the picks below 0.2 when nothing is carried or there is no place, so a wander then
  // gets half the range instead of 0.3 of it.
  if (pick < 0.5f) {
    goals.push_back(std::make_unique<Wander>(bot));
    if (bot.CarelessChance(0.5f)) goals.push_back(std::make_unique<Wander>(bot));
  } else if (pick < 0.62f) {
    goals.push_back(std::make_unique<TapEvery>(bot.CarelessUniform(0.15f, 0.6f),
                                               static_cast<int>(bot.CarelessUniform(1.0f, 3.99f))));
  } else if (pick < 0.72f) {
    if (Ref<SceneNode> button = MenuButton(bot)) goals.push_back(std::make_unique<VisitMenu>(bot, button));
  } else if (pick < 0.86f) {
    const Vec2 from{bot.CarelessUniform(0.1f, 0.9f), bot.CarelessUniform(0.2f, 0.6f)};
    const Vec2 to{bot.CarelessUniform(0.1f, 0.9f), bot.CarelessUniform(0.2f, 0.6f)};
    goals.push_back(std::make_unique<DragSwipe>(from, to, bot.CarelessUniform(0.1f, 0.5f)));
  } else {
    goals.push_back(std::make_unique<HoldStill>(bot.CarelessUniform(0.2f, 1.5f)));
  }
  return goals;
}

}  // namespace rg
