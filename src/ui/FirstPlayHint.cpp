#include "ui/FirstPlayHint.h"

#include <algorithm>
#include <cmath>

#include "hand/GripPoint.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"
#include "platform/services/StoredSettings.h"

namespace rg {

namespace {

// 0..1 of the way through [from, to] at `t`.
float Phase(float t, float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); }

// Slow at both ends.
float Smooth(float u) { return u * u * (3.0f - 2.0f * u); }

}  // namespace

void FirstPlayHint::Start() {
  if (SceneNode* shown = hand.get()) {
    shown->SetActive(false);
    restPosition_ = shown->LocalPosition();
    restScale_ = shown->LocalScale();
  }
  Scene* scene = GetScene();
  if (!scene) return;
  const bool grabbed = StoredSettings::Instance().GetInt(kSettingKey) != 0;
  if (!grabbed)
    if (GripPoint* grip = scene->FindFirstObjectOfType<GripPoint>()) grip->onGrab.Add(*this, [this] { OnGrab(); });
  due_ = !grabbed && scene->BuildIndex() == 0 && hand && stick && button;
}

void FirstPlayHint::Update() {
  if (!due_) return;
  elapsed_ += Time::DeltaTime();
  if (elapsed_ < kDelay) return;
  if (SceneNode* shown = hand.get(); shown && !shown->ActiveSelf()) {
    if (!shownOnce_) Log::Info("hint: drag the stick, then tap the button");
    shownOnce_ = true;
    shown->SetActive(true);
  }
  Pose(std::fmod(elapsed_ - kDelay, kCycle));
}

void FirstPlayHint::Pose(float t) {
  SceneNode* shown = hand.get();
  if (!shown || !stick || !button) return;
  const Vec3 from = stick->Position();
  const Vec3 to = button->Position();
  // The drag goes up and a little right of the stick, a third of the way to the button's height.
  const float reach = std::max(Vec3::Distance(from, to) * 0.35f, 1e-3f);
  const Vec3 push{reach * 0.4f, reach, 0};
  Vec3 at = from + push * std::sin(Mathf::Pi * Smooth(Phase(t, 0.0f, kDragEnd)));
  if (t >= kDragEnd) at = Vec3::Lerp(from, to, Smooth(Phase(t, kDragEnd, kGlideEnd)));
  shown->SetPosition(at);
  // The tap: the hand presses in and comes back.
  const float press = std::sin(Mathf::Pi * Phase(t, kGlideEnd, kTapEnd));
  const float scale = 1.0f - 0.2f * press;
  shown->SetLocalScale({scale, scale, 1});
}

void FirstPlayHint::OnGrab() {
  StoredSettings& settings = StoredSettings::Instance();
  if (settings.GetInt(kSettingKey) == 0) settings.SetInt(kSettingKey, 1);
  due_ = false;
  // Put away as it came, so that the level's state after the grab is the same whether the
  // hint was shown or not.
  if (SceneNode* shown = hand.get()) {
    shown->SetActive(false);
    shown->SetLocalPosition(restPosition_);
    shown->SetLocalScale(restScale_);
  }
}

}  // namespace rg
