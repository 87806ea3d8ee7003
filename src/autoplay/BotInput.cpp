/*
 * Sends the bot's input to the frame's queue and records each action with its time, so that the
 * run can be written out as a replay script. BeginFrame has to come first, since the queue pointer
 * starts null and the input calls use it unchecked. The held stick and the pressed pointers are
 * remembered between calls, which lets repeats be dropped and cut-short drags be lifted.
 */
#include "autoplay/BotInput.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "platform/input/ReplayScript.h"

namespace rg {

void BotInput::BeginFrame(InputQueue& queue, double t) {
  queue_ = &queue;
  t_ = t;
}

namespace {
// Steps of 1/1024 (stick) and of half a pixel (screen) are exact in binary and short in
// decimal, so the script reads back to the very values that were given.
float Quantize(float v, float step) { return std::round(v / step) * step; }
Vec2 Quantize(Vec2 v, float step) { return {Quantize(v.x, step), Quantize(v.y, step)}; }
constexpr float kStickStep = 1.0f / 1024.0f;
constexpr float kPixelStep = 0.5f;
}  // namespace

void BotInput::Stick(Vec2 direction) {
  // Clamping first is enough to stay in range, because -1 and 1 are themselves whole steps. E.g.
  // 0.3 is 307.2 steps, rounds to 307 and gives 0.2998046875.
  direction = Quantize({std::clamp(direction.x, -1.0f, 1.0f), std::clamp(direction.y, -1.0f, 1.0f)}, kStickStep);
  // Compares rounded values, so a change too small to reach another step adds no event. A stick
  // held at zero still differs from a released one.
  if (stickHeld_ && direction.x == stick_.x && direction.y == stick_.y) return;
  stickHeld_ = true;
  stick_ = direction;
  queue_->SetAxis(Input::kStick, direction);
  Record({t_, "stick", direction});
}

void BotInput::ReleaseStick() {
  if (!stickHeld_) return;
  stickHeld_ = false;
  stick_ = {};
  queue_->ReleaseAxis(Input::kStick);
  Record({t_, "stick", {}, true});
}

void BotInput::TapInteract() {
  queue_->TapButton(Input::kInteract);
  Record({t_, "tap", {}});
}

void BotInput::TouchSwipe() {
  queue_->TapButton(Input::kSwipe);
  Record({t_, "touch", {}});
}

void BotInput::Press(Vec2 screen, int id) {
  // The queue and the record get the same rounded point, or the replay would differ from the run:
  // 100.3 becomes 100.5 in both.
  screen = Quantize(screen, kPixelStep);
  queue_->PressPointer(id, screen);
  pressed_[id] = screen;
  Record({t_, "press", screen, false, id});
}

void BotInput::Drag(Vec2 screen, int id) {
  screen = Quantize(screen, kPixelStep);
  queue_->MovePointer(id, screen);
  pressed_[id] = screen;
  Record({t_, "drag", screen, false, id});
}

void BotInput::Release(Vec2 screen, int id) {
  screen = Quantize(screen, kPixelStep);
  queue_->ReleasePointer(id, screen);
  pressed_.erase(id);
  Record({t_, "release", screen, false, id});
}

void BotInput::ReleasePointers() {
  // Ends because Release erases the id it is given; the id and position are copied out before that
  // happens.
  while (!pressed_.empty()) {
    const auto [id, at] = *pressed_.begin();
    Release(at, id);
  }
}

void BotInput::Adopt(const std::vector<ReplayEvent>& events) {
  std::vector<Entry> adopted;
  for (const ReplayEvent& e : events) {
    switch (e.kind) {
      case ReplayEvent::Kind::Stick:
        adopted.push_back({e.t, "stick", e.value});
        break;
      case ReplayEvent::Kind::StickRelease:
        adopted.push_back({e.t, "stick", {}, true});
        break;
      case ReplayEvent::Kind::Tap:
        // A tap of any button but the swipe one is recorded as "tap", which ReplayText writes as
        // "interact".
        adopted.push_back({e.t, e.button == Input::kSwipe ? "touch" : "tap", {}});
        break;
      case ReplayEvent::Kind::Press:
        adopted.push_back({e.t, "press", e.value, false, e.pointerId});
        break;
      case ReplayEvent::Kind::Drag:
        adopted.push_back({e.t, "drag", e.value, false, e.pointerId});
        break;
      case ReplayEvent::Kind::Release:
        adopted.push_back({e.t, "release", e.value, false, e.pointerId});
        break;
    }
  }
  // Goes in front of the bot's own entries, keeping the order in which the input was queued.
  entries_.insert(entries_.begin(), adopted.begin(), adopted.end());
  // Whatever the script left, the bot's first stick call must reach the queue.
  stickHeld_ = true;
  // Stick clamps to -1..1, so its comparison with this value always fails; the held flag gets a
  // ReleaseStick through as well.
  stick_ = Vec2{2.0f, 2.0f};  // no stick value the bot can give
}

void BotInput::Record(Entry entry) { entries_.push_back(std::move(entry)); }

std::string BotInput::ReplayText() const {
  // One entry a line; numbers are written so that they read back to the same double.
  std::string text = "[";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    nlohmann::ordered_json j;
    j["t"] = e.t;
    if (e.action == "stick")
      j["stick"] = e.release ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json::array({e.value.x, e.value.y});
    else if (e.action == "tap")
      j["tap"] = "interact";
    else if (e.action == "touch")
      j["touch"] = "swipe";
    else
      j[e.action] = nlohmann::ordered_json::array({e.value.x, e.value.y});
    // Pointer 0 is the default of the pointer calls and is left out; stick and tap entries carry 0
    // too, so they get no id.
    if (e.id != 0) j["id"] = e.id;
    text += (i == 0 ? "\n  " : ",\n  ") + j.dump();
  }
  // With no entries the text is "[]"; otherwise the closing bracket gets a line of its own.
  text += entries_.empty() ? "]\n" : "\n]\n";
  return text;
}

}  // namespace rg
