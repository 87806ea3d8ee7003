/*
 * Runs a state machine over animation clips and poses the nodes below the animator's own. Update
 * passes the frame time to Advance, which starts or moves the clip clock, tries one transition and
 * then applies the clip of the resulting state. Entering a state restarts the clock, so a new
 * state is posed from time 0 in the same frame.
 */
#include "platform/anim/Animator.h"

#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

std::string Animator::CurrentStateName() const {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return {};
  return controller->states[static_cast<std::size_t>(state_)].name;
}

void Animator::Update() { Advance(Time::DeltaTime()); }

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
}

bool Animator::TakeTransition() {
  const std::string current = CurrentStateName();
  const AnimatorState& playing = controller->states[static_cast<std::size_t>(state_)];
  // A looping clip never plays out, so it can be left only through a trigger.
  bool playedOut = !playing.clip.loop && time_ >= playing.clip.Length();
  for (const auto& t : controller->transitions) {
    if (t.from != "Any" && t.from != current) continue;
    int to = controller->StateIndex(t.to);
    if (to < 0) continue;
    if (t.trigger.empty() ? (t.from != "Any" && playedOut) : IsTriggerSet(t.trigger)) {
      if (!t.trigger.empty()) triggers_.erase(t.trigger);
      Enter(to);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float dt) {
  if (!controller || controller->states.empty()) return;
  if (state_ < 0 || state_ >= static_cast<int>(controller->states.size())) {
    // The starting frame adds no time; an unknown default state gives -1 and nothing is posed.
    Enter(controller->DefaultStateIndex());
    if (state_ < 0) return;
  } else {
    time_ += dt * speed * controller->states[static_cast<std::size_t>(state_)].speed;
  }
  // One transition per frame, like a state machine that settles over frames.
  TakeTransition();
  controller->states[static_cast<std::size_t>(state_)].clip.Apply(Node(), time_);
}

}  // namespace rg
