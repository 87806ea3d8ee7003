/*
 * Turns the changes in a running level into event lines on standard output. Stage reports arrive
 * through a callback while a frame runs; the other events are found by comparing the state after a
 * frame with the values remembered from the one before. AfterFrame therefore has to be called once
 * after each frame, in order, and it stores the new values only after the comparisons that need
 * the old ones.
 */
#include "app/RunEvents.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageChannel.h"
#include "packing/Box.h"
#include "packing/BoxPaintCoverage.h"
#include "packing/ControllerPackObjects.h"
#include "packing/SprayObject.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/StoredSettings.h"
#include "platform/widgets/Text.h"
#include "ui/TextTask.h"

namespace rg::app {

// Starts from the stored total, so coins owned before the run are not printed as an award.
RunEvents::RunEvents(Engine& engine)
    : coins_(StoredSettings::Instance().GetCount("Coins")),
      engine_(engine),
      reports_(StageChannel::Of(engine).onStageComplete += [this](SceneNode& by) {
        // The stage is read at the moment of the report, while the frame is still running; without
        // a scene or a ControllerScene the line names Stage::None.
        ControllerScene::Stage stage = ControllerScene::Stage::None;
        if (engine_.HasScene())
          if (const auto* level = engine_.ActiveScene().FindFirstObjectOfType<ControllerScene>())
            stage = level->State();
        Print("report " + ControllerScene::StageName(stage) + " by " + by.Name());
      }) {}

// The callback captures this, so it has to be removed before the object goes. The engine must
// still exist at that point.
RunEvents::~RunEvents() { StageChannel::Of(engine_).onStageComplete -= reports_; }

void RunEvents::Print(const std::string& what) const {
  std::printf("event: frame %lld t=%.3f %s\n", frame_, Time::RealTime(), what.c_str());
  // Flushed line by line, so a reader at the other end of a pipe sees each event as it happens.
  std::fflush(stdout);
}

void RunEvents::PrintCoverage(const Scene& scene) const {
  const Box* box = scene.FindFirstObjectOfType<Box>();
  const ControllerPackObjects* registry = ControllerPackObjects::Instance();
  if (!box || !registry) return;
  std::vector<Rgba> told;
  for (const auto& can : registry->GetSprayObjects()) {
    // Cans of the same colour share one line, under the name of the first such can in the
    // registry. The colour is remembered before its share is known, so one that covers nothing is
    // not measured twice.
    if (!can || std::find(told.begin(), told.end(), can->color) != told.end()) continue;
    told.push_back(can->color);
    const float share = BoxPaintCoverage().Measure(*box, can->color).Fraction();
    if (share <= 0) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", share);
    Print("coverage " + can->Node().Name() + " " + text);
  }
}

void RunEvents::PrintTask(const Scene& scene) {
  const auto* task = scene.FindFirstObjectOfType<TextTask>();
  const Text* label = task ? task->Node().GetComponent<Text>() : nullptr;
  // A missing label leaves task_ alone, so a label that vanishes and returns with the same text
  // prints nothing.
  if (!label || label->GetText() == task_) return;
  task_ = label->GetText();
  std::string quoted;
  for (char c : task_) {
    // Keeps the event on one line and its closing quote unambiguous: a line break becomes a space,
    // and say "hi" becomes say \"hi\". task_ keeps the raw text for the next comparison.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c == '\n' ? ' ' : c;
  }
  Print("task \"" + quoted + "\"");
}

void RunEvents::AfterFrame(Engine& engine, long long frame) {
  frame_ = frame;
  if (engine.IsPaused() != paused_) {
    paused_ = engine.IsPaused();
    Print(paused_ ? "paused" : "resumed");
  }
  if (engine.HasScene()) {
    const Scene& scene = engine.ActiveScene();
    const auto* level = scene.FindFirstObjectOfType<ControllerScene>();
    const int stage = level ? static_cast<int>(level->State()) : -1;
    // stage_ still holds the previous frame's stage, so coverage is printed once, on the first
    // frame after painting, whichever stage follows.
    if (stage_ == static_cast<int>(ControllerScene::Stage::PaintingBox) && stage != stage_) PrintCoverage(scene);
    stage_ = stage;
    PrintTask(scene);
  }
  const GripPoint* grip = ControllerHand::Instance() ? ControllerHand::Instance()->gripPoint.get() : nullptr;
  const auto state = grip ? static_cast<int>(grip->state()) : -1;
  const IMovedObject* current = grip ? grip->CurrentObject() : nullptr;
  // The name is copied instead of keeping a pointer, so the release line can be printed without
  // touching the object again.
  const std::string held = current && state != static_cast<int>(GripPointState::ReadyToGrab) &&
                                   state != static_cast<int>(GripPointState::None)
                               ? current->Transform().Name()
                               : std::string();
  // Held from the moment the claw has closed on it (Raise) until the gripper forgets it.
  const bool grabbed = state == static_cast<int>(GripPointState::Raise) &&
                       (gripState_ == static_cast<int>(GripPointState::Grab) ||
                        gripState_ == static_cast<int>(GripPointState::TryStartGrab));
  // The state is sampled once per frame, so Grab may come and go unseen between two samples; a
  // step straight from TryStartGrab to Raise counts as well.
  if (grabbed) Print("grab " + held);
  // A can let go in its rack goes from Raise to released within one frame.
  const int release = static_cast<int>(GripPointState::Release);
  // Entering Release is not enough, the held name must change too. If "Can" is still held in the
  // first Release frame nothing prints; when the next frame is ReadyToGrab, held is empty,
  // gripState_ is still Release, and "release Can" is printed once.
  if (!held_.empty() && (gripState_ == release || state == release) && held != held_) Print("release " + held_);
  gripState_ = state;
  held_ = held;
  const int coins = StoredSettings::Instance().GetCount("Coins");
  if (coins != coins_) {
    // Going from 10 to 15 prints "coins +5 total 15"; several awards within one frame come out as
    // one sum.
    Print("coins +" + std::to_string(coins - coins_) + " total " + std::to_string(coins));
    coins_ = coins;
  }
  // Stage reports fire inside the next engine frame, before AfterFrame is called for it. After
  // frame 5 this stores 6, so such a report carries the right number.
  frame_ = frame + 1;
}

}  // namespace rg::app
