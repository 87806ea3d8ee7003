/*
 * Turns the chainable `Tween`, `Sequence` and `Tweens` calls into operations on the current tween
 * pool. A factory has the pool create a slot, fills in its target and end value, and returns the
 * slot's index and generation as a small handle. Setters resolve that handle again on each call,
 * either here through `Slot()` or by passing it to the pool, so no slot pointer is kept between
 * calls. Each setter returns a copy of the handle, so a whole chain configures the same slot.
 * Timing, playback and kills are left to the pool, which `Tweens::Advance` drives with the frame's
 * time step.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "platform/scene/SceneNode.h"
#include "platform/tween/TweenPool.h"

namespace rg {

using detail::TweenKind;
using detail::TweenPool;
using detail::TweenSlot;

namespace {

// Looked up on each call rather than cached, because `TweenPool::Use` can switch the current pool.
TweenPool& Pool() { return TweenPool::Instance(); }

std::array<float, 4> Vec(Vec3 v) { return {v.x, v.y, v.z, 0.0f}; }
// Keeps w in the fourth component, which `Vec` leaves at zero for positions and scales.
std::array<float, 4> Rot(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Shared by the node tweens. It sets only the target, end value and axis mask; start values are
// not read here, so `from` keeps its zeros until the tween starts.
TweenPool::Handle NodeTween(TweenKind kind, Ref<SceneNode> node, std::array<float, 4> to, float duration,
                            std::uint8_t axes = detail::kAllAxes) {
  TweenPool::Handle h = Pool().Create(kind, duration);
  // The handle has just come from `Create`, so the result of `Find` is dereferenced without a null
  // check.
  TweenSlot& s = *Pool().Find(h);
  s.node = std::move(node);
  s.to = to;
  s.axes = axes;
  return h;
}

// `axis` must be 0, 1 or 2, as it picks both the component of the end value and the mask bit. For
// `MoveY` to 5, axis 1 gives the end value {0, 5, 0, 0} and the mask 1 << 1 = 2, which is
// `kAxisY`; the zeros in x and z are placeholders that the mask excludes.
TweenPool::Handle MoveAxis(Ref<SceneNode> node, int axis, float to, float duration) {
  std::array<float, 4> v{};
  v[static_cast<std::size_t>(axis)] = to;
  return NodeTween(TweenKind::Move, std::move(node), v, duration, static_cast<std::uint8_t>(1u << axis));
}

// The flag is stored apart from the reference so that "no link" differs from "linked to something
// gone". A null owner clears both, and the tween then runs without a link.
void Link(TweenSlot* s, Object* owner) {
  if (!s) return;
  s->hasLink = owner != nullptr;
  s->link = Ref<Object>(owner);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Tween handle

TweenSlot* Tween::Slot() const { return Pool().Find({index_, generation_}); }

Tween Tween::SetEase(Ease ease) const {
  if (TweenSlot* s = Slot()) s->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  Pool().SetDelay({index_, generation_}, seconds);
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  Pool().SetLoops({index_, generation_}, loops, type);
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  if (TweenSlot* s = Slot()) s->relative = relative;
  return *this;
}

// Replaces a callback set earlier, so one slot holds one completion. On a stale handle `fn` is
// simply dropped.
Tween Tween::OnComplete(std::function<void()> fn) const {
  if (TweenSlot* s = Slot()) s->onComplete = std::move(fn);
  return *this;
}

Tween Tween::SetLink(Object* owner) const {
  Link(Slot(), owner);
  return *this;
}

// A default handle has generation 0 while slots start at 1, so it reports false even though its
// index 0 may be in use.
bool Tween::IsActive() const { return Slot() != nullptr; }

void Tween::Kill(bool complete) const { Pool().Kill({index_, generation_}, complete); }

// ---------------------------------------------------------------------------------------
// Sequence handle

TweenSlot* Sequence::Slot() const { return Pool().Find({index_, generation_}); }

// The negative time is the pool's signal for "at the end of the timeline".
Sequence Sequence::Append(Tween tween) const {
  Pool().AddChild({index_, generation_}, {tween.index_, tween.generation_}, -1.0f, false);
  return *this;
}

// With `join` set, the start comes from the latest tween instead of the timeline's end. After
// appending A (1 s) and B (2 s), joining C starts it at 1 s beside B, not at 3 s.
Sequence Sequence::Join(Tween tween) const {
  Pool().AddChild({index_, generation_}, {tween.index_, tween.generation_}, -1.0f, true);
  return *this;
}

// Clamped because a negative time would mean "append" to the pool: -0.5 becomes 0 and starts the
// tween at the beginning.
Sequence Sequence::Insert(float atSeconds, Tween tween) const {
  Pool().AddChild({index_, generation_}, {tween.index_, tween.generation_}, std::max(0.0f, atSeconds), false);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  Pool().AddInterval({index_, generation_}, seconds);
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  Pool().AddCallback({index_, generation_}, std::move(fn), -1.0f);
  return *this;
}

// Same clamp as `Insert`, so a negative time fires at the start of the timeline instead of its
// end.
Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
  Pool().AddCallback({index_, generation_}, std::move(fn), std::max(0.0f, atSeconds));
  return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
  Pool().SetDelay({index_, generation_}, seconds);
  return *this;
}

Sequence Sequence::SetLoops(int loops, LoopType type) const {
  Pool().SetLoops({index_, generation_}, loops, type);
  return *this;
}

Sequence Sequence::OnComplete(std::function<void()> fn) const {
  if (TweenSlot* s = Slot()) s->onComplete = std::move(fn);
  return *this;
}

Sequence Sequence::SetLink(Object* owner) const {
  Link(Slot(), owner);
  return *this;
}

bool Sequence::IsActive() const { return Slot() != nullptr; }

void Sequence::Kill(bool complete) const { Pool().Kill({index_, generation_}, complete); }

// ---------------------------------------------------------------------------------------
// Creation and frame entry points

Tween Tweens::Move(Ref<SceneNode> node, Vec3 to, float duration) {
  auto h = NodeTween(TweenKind::Move, std::move(node), Vec(to), duration);
  return {h.index, h.generation};
}

Tween Tweens::MoveY(Ref<SceneNode> node, float to, float duration) {
  auto h = MoveAxis(std::move(node), 1, to, duration);
  return {h.index, h.generation};
}

Tween Tweens::LocalMove(Ref<SceneNode> node, Vec3 to, float duration) {
  auto h = NodeTween(TweenKind::LocalMove, std::move(node), Vec(to), duration);
  return {h.index, h.generation};
}

Tween Tweens::Rotate(Ref<SceneNode> node, Quat to, float duration) {
  auto h = NodeTween(TweenKind::Rotate, std::move(node), Rot(to), duration);
  return {h.index, h.generation};
}

// Converts to a quaternion first, so the number of turns is lost: 360 degrees describes the same
// orientation as 0.
Tween Tweens::Rotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration) {
  return Rotate(std::move(node), Quat::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Ref<SceneNode> node, Quat to, float duration) {
  auto h = NodeTween(TweenKind::LocalRotate, std::move(node), Rot(to), duration);
  return {h.index, h.generation};
}

Tween Tweens::LocalRotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration) {
  return LocalRotate(std::move(node), Quat::Euler(eulerDegrees), duration);
}

Tween Tweens::Scale(Ref<SceneNode> node, Vec3 to, float duration) {
  auto h = NodeTween(TweenKind::Scale, std::move(node), Vec(to), duration);
  return {h.index, h.generation};
}

Tween Tweens::Scale(Ref<SceneNode> node, float to, float duration) {
  return Scale(std::move(node), Vec3{to, to, to}, duration);
}

// Uses its own target field instead of `node`; the single opacity value travels in component 0 of
// `to`.
Tween Tweens::Fade(Ref<IFadeable> target, float to, float duration) {
  TweenPool::Handle h = Pool().Create(TweenKind::Fade, duration);
  TweenSlot& s = *Pool().Find(h);
  s.fadeable = std::move(target);
  s.to = {to, 0.0f, 0.0f, 0.0f};
  return {h.index, h.generation};
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  TweenPool::Handle h = Pool().Create(TweenKind::Float, duration);
  TweenSlot& s = *Pool().Find(h);
  // The parameters are moved from here, so the check for missing functions below must test the
  // slot's copies.
  s.getter = std::move(getter);
  s.setter = std::move(setter);
  s.to = {to, 0.0f, 0.0f, 0.0f};
  // Without both ends there is nothing to drive: an empty link makes it end silently.
  if (!s.getter || !s.setter) s.hasLink = true;
  return {h.index, h.generation};
}

// Starts with a duration of 0 because a sequence's duration is its timeline length, and nothing
// has been added yet.
Sequence Tweens::NewSequence() {
  TweenPool::Handle h = Pool().Create(TweenKind::Sequence, 0.0f);
  return {h.index, h.generation};
}

void Tweens::Advance(float dt) { Pool().Advance(dt); }

void Tweens::KillAll(bool complete) { Pool().KillAll(complete); }

int Tweens::KillTweensOf(const Object* target, bool complete) { return Pool().KillTweensOf(target, complete); }

int Tweens::ActiveCount() { return Pool().ActiveCount(); }

}  // namespace rg
