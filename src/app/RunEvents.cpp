#include "app/RunEvents.h"

#include <cstdio>

#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "level_flow/ControllerScene.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/StoredSettings.h"

namespace rg::app {

RunEvents::RunEvents()
    : coins_(StoredSettings::Instance().GetInt("Coins")),
      reports_(ChangeStateLevelUtils::OnStageComplete += [this](SceneNode& by) {
        ControllerScene::Stage stage = ControllerScene::Stage::None;
        if (Engine* engine = Engine::Current(); engine && engine->HasScene())
          if (const auto* level = engine->ActiveScene().FindFirstObjectOfType<ControllerScene>()) stage = level->State();
        Print("report " + ControllerScene::StageName(stage) + " by " + by.Name());
      }) {}

RunEvents::~RunEvents() { ChangeStateLevelUtils::OnStageComplete -= reports_; }

void RunEvents::Print(const std::string& what) const {
  std::printf("event: frame %lld t=%.3f %s\n", frame_, Time::Now(), what.c_str());
  std::fflush(stdout);
}

void RunEvents::AfterFrame(Engine&, long long frame) {
  frame_ = frame;
  const GripPoint* grip = ControllerHand::Instance() ? ControllerHand::Instance()->gripPoint.get() : nullptr;
  const auto state = grip ? static_cast<int>(grip->state()) : -1;
  const IMovedObject* current = grip ? grip->CurrentObject() : nullptr;
  const std::string held = current && state != static_cast<int>(GripPointState::ReadyToGrab) &&
                                   state != static_cast<int>(GripPointState::None)
                               ? current->Transform().Name()
                               : std::string();
  // Held from the moment the claw has closed on it (Raise) until the gripper forgets it.
  const bool grabbed = state == static_cast<int>(GripPointState::Raise) &&
                       (gripState_ == static_cast<int>(GripPointState::Grab) ||
                        gripState_ == static_cast<int>(GripPointState::TryStartGrab));
  if (grabbed) Print("grab " + held);
  // A can let go in its rack goes from Raise to released within one frame.
  const int release = static_cast<int>(GripPointState::Release);
  if (!held_.empty() && (gripState_ == release || state == release) && held != held_)
    Print("release " + held_);
  gripState_ = state;
  held_ = held;
  const int coins = StoredSettings::Instance().GetInt("Coins");
  if (coins != coins_) {
    Print("coins +" + std::to_string(coins - coins_) + " total " + std::to_string(coins));
    coins_ = coins;
  }
  frame_ = frame + 1;
}

}  // namespace rg::app
