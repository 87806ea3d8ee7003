#pragma once
// Tweens: timed moves, turns, scales, fades and float changes, and sequences of them.
//
//   Tweens::Move(node, target, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence seq = Tweens::NewSequence();
//   seq.Append(Tweens::Scale(banner, 1.0f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
//
// A tween captures its start value when it starts (its first `Advance` after any delay) and
// sets the exact end value when its time is up. Tweens advance once per frame, after the
// routines; a tween created during an advance (in a callback) starts with the next one. A
// tween whose target no longer exists stops silently; inactive nodes are tweened as usual.
// Exceptions thrown by callbacks are written to the log and the tweens go on.
#include <cstdint>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/IFadeable.h"

namespace rg {

class SceneNode;
class Sequence;
namespace detail {
struct TweenSlot;
}

/// A lightweight handle to a tween. Once the tween has finished or been killed the handle
/// is stale and every call on it does nothing. Set options right after creating the tween.
class Tween {
 public:
  Tween() = default;

  /// Default `Ease::OutQuad`.
  Tween SetEase(Ease ease) const;
  /// Waits `seconds` before starting (once, not per loop).
  Tween SetDelay(float seconds) const;
  /// Plays `loops` times (-1: without end); each loop restarts or plays the last backwards.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  /// Takes the end value as an offset from the start value; for rotations, a turn about the
  /// node's own axes applied after the start rotation (whole turns therefore do not spin).
  Tween SetRelative(bool relative = true) const;
  /// Called once when the tween ends by itself or is completed by a kill.
  Tween OnComplete(std::function<void()> fn) const;
  /// Stops the tween silently once `owner` no longer exists (e.g. the component whose
  /// members the callbacks use); null removes the link.
  Tween SetLink(Object* owner) const;

  /// Running or waiting to run.
  bool IsActive() const;
  /// Stops the tween where it is; with `complete`, first sets its end value and calls its
  /// completion. Inside a sequence the tween only drops out of the sequence's play.
  void Kill(bool complete = false) const;

 private:
  friend class Tweens;
  friend class Sequence;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  detail::TweenSlot* Slot() const;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // slots start at 1: a default handle is never live
};

/// A lightweight handle to a timeline of tweens and callbacks. Build it right after creating
/// it, before the next `Advance`; the tweens added belong to it from then on. A step starts
/// from the value it finds when the play reaches it. When the target of a step no longer
/// exists the whole sequence stops silently, so that its callbacks do not run on a
/// half-gone scene.
class Sequence {
 public:
  Sequence() = default;

  /// Adds `tween` at the end of the timeline.
  Sequence Append(Tween tween) const;
  /// Adds `tween` to start together with the tween added last.
  Sequence Join(Tween tween) const;
  /// Adds `tween` to start `atSeconds` into the timeline.
  Sequence Insert(float atSeconds, Tween tween) const;
  /// Lengthens the timeline by a pause.
  Sequence AppendInterval(float seconds) const;
  /// Calls `fn` at the end of the timeline as built so far.
  Sequence AppendCallback(std::function<void()> fn) const;
  /// Calls `fn` when the play passes `atSeconds`.
  Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;

  /// Waits `seconds` before starting.
  Sequence SetDelay(float seconds) const;
  /// Plays the timeline `loops` times (-1: without end). In `Yoyo` loops every other pass
  /// runs backwards: tweens play in reverse and callbacks fire again as the play passes them.
  Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
  /// Called once when the last loop ends or a kill completes the sequence.
  Sequence OnComplete(std::function<void()> fn) const;
  /// Stops the sequence silently once `owner` no longer exists; null removes the link.
  Sequence SetLink(Object* owner) const;

  bool IsActive() const;
  /// Stops the sequence where it is; with `complete`, first plays it to its end (see
  /// `Tweens::KillAll`).
  void Kill(bool complete = false) const;

 private:
  friend class Tweens;
  Sequence(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  detail::TweenSlot* Slot() const;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

/// Creates tweens and advances them all. Rotations interpolate along the shorter arc.
class Tweens {
 public:
  /// Moves the node's world position to `to`.
  static Tween Move(Ref<SceneNode> node, Vec3 to, float duration);
  static Tween MoveY(Ref<SceneNode> node, float to, float duration);
  /// Moves the node's local position to `to`.
  static Tween LocalMove(Ref<SceneNode> node, Vec3 to, float duration);
  /// Turns the node's world rotation to `to`.
  static Tween Rotate(Ref<SceneNode> node, Quat to, float duration);
  /// Turns the node's world rotation to `Quat::Euler(eulerDegrees)` the shortest way.
  static Tween Rotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration);
  /// Turns the node's local rotation to `to`.
  static Tween LocalRotate(Ref<SceneNode> node, Quat to, float duration);
  /// Turns the node's local rotation to `Quat::Euler(eulerDegrees)` the shortest way.
  static Tween LocalRotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration);
  /// Scales the node's local scale to `to`.
  static Tween Scale(Ref<SceneNode> node, Vec3 to, float duration);
  /// Scales the node's local scale uniformly to `to`.
  static Tween Scale(Ref<SceneNode> node, float to, float duration);
  /// Fades an opacity (an image's) to `to`.
  static Tween Fade(Ref<IFadeable> target, float to, float duration);
  /// Drives any float from `getter()` to `to` through `setter`; give it a link
  /// (`SetLink`) when the setter touches an object that may go away. A getter or setter that
  /// throws is logged and stops this tween.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  /// An empty sequence to append to.
  static Sequence NewSequence();

  /// Advances every tween and sequence by `dt` seconds (the frame loop calls it once a frame).
  static void Advance(float dt);
  /// Kills every tween and sequence. With `complete`, each is first set to its end state and
  /// its callbacks run, in creation order; an endless loop ends at the end of the loop it is
  /// in (a backwards yo-yo pass at its start). Tweens created by those callbacks are killed
  /// without completing.
  static void KillAll(bool complete = false);
  /// Kills the tweens of a node, image or linked object, and the sequences holding such
  /// tweens; returns how many were killed.
  static int KillTweensOf(const Object* target, bool complete = false);
  /// Tweens and sequences running or waiting to run (tweens inside sequences not counted).
  static int ActiveCount();
};

}  // namespace rg
