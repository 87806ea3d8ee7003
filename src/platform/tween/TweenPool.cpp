/*
 * Plays tweens and sequences from reusable slots that callers address by index and generation.
 * `Advance` walks the top-level entries in creation order; a tween turns its clock into a value
 * through `Sample` and writes it through `Apply`, while a sequence moves a position along its
 * timeline and lets `Render` play the steps it crosses. User callbacks can create, kill or
 * complete tweens in the middle of this. A kill therefore only marks the slot dead and changes its
 * generation, and the slot is emptied once the outermost `Leave` is reached.
 */
#include "platform/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"

namespace rg::detail {

namespace {

// Frame times summed in floats miss round values by a few ulps; a time within this much of
// a mark counts as having reached it, so a 0.5 s tween ends on the 30th frame at 60 fps.
constexpr float kSlack = 1e-5f;
// As the start of a playback window this lies before any time, so steps at time 0 still count as
// ahead.
constexpr float kNever = -std::numeric_limits<float>::infinity();

// The slack works in the direction of travel: forward, 0.499995 has reached 0.5; backward,
// 0.500005 has.
bool Reached(float time, float mark) { return time >= mark - kSlack; }
bool ReachedBack(float time, float mark) { return time <= mark + kSlack; }

std::array<float, 4> FromVec(Vec3 v) { return {v.x, v.y, v.z, 0.0f}; }
std::array<float, 4> FromQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 ToVec(const std::array<float, 4>& a) { return {a[0], a[1], a[2]}; }
Quat ToQuat(const std::array<float, 4>& a) { return {a[0], a[1], a[2], a[3]}; }

bool IsRotation(TweenKind k) { return k == TweenKind::Rotate || k == TweenKind::LocalRotate; }

// Loops a slot really plays: an endless loop of no length would never end a pass.
int EffectiveLoops(const TweenSlot& s) {
  if (s.loops < 0) return s.duration > kSlack ? -1 : 1;
  return std::max(1, s.loops);
}

// Time a step takes up in its sequence: 0.5 s with 3 loops gives 1.5. Endless steps do not get
// here, since `AddChild` first sets them to one loop.
float Span(const TweenSlot& s) {
  return s.kind == TweenKind::Callback ? 0.0f : s.duration * static_cast<float>(EffectiveLoops(s));
}

void BumpGeneration(TweenSlot& s) {
  // Zero is skipped when the counter wraps, so a bump never yields generation 0.
  if (++s.generation == 0) s.generation = 1;
}

void LogFailure(const char* what) { Log::Error(Log::Cat("Tween callback failed: ", what)); }

}  // namespace

namespace {
TweenPool* current = nullptr;
}

// The pool set by `Use` is held by plain pointer and stays its owner's: call `Use` with another
// pool or null before it is destroyed. Without one, a function-local pool serves.
TweenPool& TweenPool::Instance() {
  if (current) return *current;
  static TweenPool unowned;
  return unowned;
}

void TweenPool::Use(TweenPool* pool) { current = pool; }

// ---------------------------------------------------------------------------------------
// Creation and look-up

TweenPool::Handle TweenPool::Create(TweenKind kind, float duration) {
  std::uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    // Slots live in fixed chunks, so adding one never moves the others. Playback holds
    // `TweenSlot&` across callbacks that may create tweens, and a plain vector of slots would
    // leave those references dangling. The mask test needs a chunk size that is a power of two.
    if ((count_ & (kChunkSize - 1)) == 0) chunks_.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
    i = count_++;
  }
  TweenSlot& s = At(i);
  s.state = SlotState::Alive;
  s.kind = kind;
  s.duration = std::max(0.0f, duration);
  Handle h{i, s.generation};
  // Callbacks run only as steps of a sequence, so they stay out of the list `Advance` walks.
  if (kind != TweenKind::Callback) order_.push_back(h);
  return h;
}

TweenSlot* TweenPool::Find(Handle h) {
  if (h.index >= count_) return nullptr;
  TweenSlot& s = At(h.index);
  // A killed or reused slot has a new generation, so an old handle finds nothing instead of
  // somebody else's tween.
  return s.generation == h.generation && s.state == SlotState::Alive ? &s : nullptr;
}

bool TweenPool::IsTopLevel(Handle e) {
  TweenSlot* s = Find(e);
  return s && s->parent == kNoSlot;
}

// ---------------------------------------------------------------------------------------
// Options and building sequences

void TweenPool::SetDelay(Handle h, float seconds) {
  TweenSlot* s = Find(h);
  if (!s) return;
  // `AddChild` has already folded the delay into the step's start time and the sequence's length,
  // so a later change would not reach either.
  if (s->parent != kNoSlot) {
    Log::Error("Tween::SetDelay: the tween is already in a sequence; set its delay before adding it");
    return;
  }
  s->delay = std::max(0.0f, seconds);
}

void TweenPool::SetLoops(Handle h, int loops, LoopType type) {
  TweenSlot* s = Find(h);
  if (!s) return;
  if (s->parent != kNoSlot) {
    Log::Error("Tween::SetLoops: the tween is already in a sequence; set its loops before adding it");
    return;
  }
  s->loops = loops < 0 ? -1 : std::max(1, loops);
  s->loopType = type;
}

void TweenPool::AddChild(Handle sequence, Handle tween, float at, bool join) {
  TweenSlot* seq = Find(sequence);
  TweenSlot* t = Find(tween);
  if (!seq || !t) return;
  if (seq->started) {
    Log::Error(
        "Sequence: steps can be added only before the sequence starts; build it right after "
        "creating it");
    return;
  }
  if (t->parent != kNoSlot || t->started) {
    Log::Error(
        "Sequence: the tween has already started or belongs to a sequence; add a newly "
        "created tween");
    return;
  }
  if (t->loops < 0) {
    Log::Error("Sequence: an endless tween cannot be part of a sequence; it plays once there");
    t->loops = 1;
  }
  // A joined tween starts with the last added tween, a negative `at` appends at the current end,
  // and other values are absolute times.
  float start = join ? seq->lastTweenAt : (at < 0.0f ? seq->duration : at);
  // Stored before the delay is added, so a later join does not inherit it. With A of 1 s at 0,
  // joining B of 0.5 s delayed by 0.8 puts B at 0.8 and makes the sequence 1.3 s long; another
  // join would again start at 0.
  seq->lastTweenAt = start;
  t->at = start + t->delay;
  t->delay = 0;
  t->parent = sequence.index;
  // The tween still has an entry of its own in `order_`. `IsTopLevel` skips it from now on, and
  // the next compaction removes it.
  orderStale_ = true;
  // Steps are linked in the order they were added, not by start time; `Render` and `Rewind` follow
  // this order.
  t->prev = seq->lastChild;
  if (seq->lastChild != kNoSlot)
    At(seq->lastChild).next = tween.index;
  else
    seq->firstChild = tween.index;
  seq->lastChild = tween.index;
  seq->duration = std::max(seq->duration, t->at + Span(*t));
}

void TweenPool::AddCallback(Handle sequence, std::function<void()> fn, float at) {
  TweenSlot* seq = Find(sequence);
  if (!seq) return;
  if (seq->started) {
    Log::Error(
        "Sequence: steps can be added only before the sequence starts; build it right after "
        "creating it");
    return;
  }
  Handle cb = Create(TweenKind::Callback, 0.0f);
  TweenSlot& c = At(cb.index);
  // A callback step keeps its function in `onComplete`; `Render` calls it when the timeline
  // crosses `at`.
  c.onComplete = std::move(fn);
  // `lastTweenAt` is left alone, so a tween joined after a callback still lines up with the last
  // tween.
  c.at = at < 0.0f ? seq->duration : at;
  c.parent = sequence.index;
  c.prev = seq->lastChild;
  if (seq->lastChild != kNoSlot)
    At(seq->lastChild).next = cb.index;
  else
    seq->firstChild = cb.index;
  seq->lastChild = cb.index;
  seq->duration = std::max(seq->duration, c.at);
}

void TweenPool::AddInterval(Handle sequence, float seconds) {
  TweenSlot* seq = Find(sequence);
  if (!seq) return;
  if (seq->started) {
    Log::Error(
        "Sequence: steps can be added only before the sequence starts; build it right after "
        "creating it");
    return;
  }
  // An interval has no slot: it only moves the end, where the next appended step begins.
  seq->duration += std::max(0.0f, seconds);
}

// ---------------------------------------------------------------------------------------
// Values

bool TweenPool::TargetAlive(const TweenSlot& s) const {
  // An empty link alone could mean "never linked" or "linked object gone"; `hasLink` tells the two
  // apart.
  if (s.hasLink && !s.link) return false;
  switch (s.kind) {
    case TweenKind::Fade:
      return static_cast<bool>(s.fadeable);
    case TweenKind::Float:
    case TweenKind::Callback:
    case TweenKind::Sequence:
      return true;
    default:
      return static_cast<bool>(s.node);
  }
}

// Start values are read when a tween first plays, not when it is created, so a step starts from
// wherever earlier steps have left the target. `started` keeps later loops from reading them
// again.
bool TweenPool::Capture(std::uint32_t i) {
  TweenSlot& s = At(i);
  std::array<float, 4> now{};
  switch (s.kind) {
    case TweenKind::Move:
      now = FromVec(s.node->Position());
      break;
    case TweenKind::LocalMove:
      now = FromVec(s.node->LocalPosition());
      break;
    case TweenKind::Rotate:
      now = FromQuat(s.node->Rotation());
      break;
    case TweenKind::LocalRotate:
      now = FromQuat(s.node->LocalRotation());
      break;
    case TweenKind::Scale:
      now = FromVec(s.node->LocalScale());
      break;
    case TweenKind::Fade:
      now[0] = s.fadeable->Alpha();
      break;
    case TweenKind::Float: {
      float v = 0;
      if (!Guard([&] { v = s.getter(); })) {
        KillSlot(i);
        return false;
      }
      now[0] = v;
      break;
    }
    case TweenKind::Callback:
    case TweenKind::Sequence:
      break;
  }
  s.from = now;
  // A relative goal becomes absolute once: from 2, a move by 3 gets the goal 5. Rotations multiply
  // the offset on the right, so it turns about the target's own axes.
  if (s.relative) {
    if (IsRotation(s.kind))
      s.to = FromQuat((ToQuat(now) * ToQuat(s.to)).Normalized());
    else
      for (int k = 0; k < 3; ++k) s.to[k] += now[k];
  }
  s.started = true;
  return true;
}

std::array<float, 4> TweenPool::PassEnd(const TweenSlot& s, int pass) const {
  // Passes count from 0 and odd Yoyo passes run backward, so two Yoyo loops end at `from` and
  // three at `to`.
  bool backward = s.loopType == LoopType::Yoyo && (pass & 1);
  return backward ? s.from : s.to;
}

// Sample and Apply run once per tween per frame: inlined into the playback loop.
[[gnu::always_inline]] inline std::array<float, 4> TweenPool::Sample(const TweenSlot& s, float tau) const {
  const int loops = EffectiveLoops(s);
  // With no real duration there is nothing to divide by: the value jumps straight to the end of
  // the last loop.
  if (s.duration <= kSlack) return PassEnd(s, loops - 1);
  if (loops > 0 && tau >= s.duration * static_cast<float>(loops)) return PassEnd(s, loops - 1);
  if (tau <= 0.0f) return s.from;
  float x = tau / s.duration;
  if (x >= 1.0f) {  // a later loop
    const float passes = std::floor(x);
    x -= passes;
    // Mirrored before easing, so a backward pass retraces the same curve. With a duration of 2,
    // tau 3.5 gives x = 1.75, in pass 1, and so 0.75 mirrored to 0.25.
    if (s.loopType == LoopType::Yoyo && (static_cast<std::int64_t>(passes) & 1)) x = 1.0f - x;
  }
  if (x <= 0.0f) return s.from;
  if (x >= 1.0f) return s.to;
  const float e = EaseValue(s.ease, x);
  // Unclamped, because the Back curves give values outside 0..1.
  if (IsRotation(s.kind)) return FromQuat(Quat::SlerpUnclamped(ToQuat(s.from), ToQuat(s.to), e));
  std::array<float, 4> out{};
  for (int k = 0; k < 3; ++k) out[k] = s.from[k] + (s.to[k] - s.from[k]) * e;
  return out;
}

[[gnu::always_inline]] inline bool TweenPool::Apply(std::uint32_t i, const std::array<float, 4>& v) {
  TweenSlot& s = At(i);
  switch (s.kind) {
    case TweenKind::Move:
      // With some axes masked out, their current values are read and written back, so whatever
      // else moves them keeps its effect.
      if (s.axes == kAllAxes) {
        s.node->SetPosition(ToVec(v));
      } else {
        Vec3 p = s.node->Position();
        for (int k = 0; k < 3; ++k)
          if (s.axes & (1 << k)) p[k] = v[k];
        s.node->SetPosition(p);
      }
      break;
    case TweenKind::LocalMove:
      s.node->SetLocalPosition(ToVec(v));
      break;
    case TweenKind::Rotate:
      s.node->SetRotation(ToQuat(v));
      break;
    case TweenKind::LocalRotate:
      s.node->SetLocalRotation(ToQuat(v));
      break;
    case TweenKind::Scale:
      s.node->SetLocalScale(ToVec(v));
      break;
    case TweenKind::Fade:
      s.fadeable->SetAlpha(v[0]);
      break;
    case TweenKind::Float:
      // A setter that throws ends its tween. Returning false keeps the callers from running its
      // completion.
      if (!Guard([&] { s.setter(v[0]); })) {
        KillSlot(i);
        return false;
      }
      break;
    case TweenKind::Callback:
    case TweenKind::Sequence:
      break;
  }
  return true;
}

// An exception from user code is logged and reported as false, so it cannot unwind through
// playback and skip the closing `Leave`.
bool TweenPool::Guard(const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    LogFailure(e.what());
  } catch (...) {
    LogFailure("unknown exception");
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Playback

void TweenPool::Advance(float dt) {
  if (advancing_) {
    Log::Error("Tweens::Advance was called from inside a tween callback; ignored");
    return;
  }
  // Time does not run backward: a negative step counts as zero.
  dt = std::max(0.0f, dt);
  advancing_ = true;
  Enter();
  // Tweens created from here on (by callbacks) wait for the next advance.
  const std::size_t n = order_.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Copied, not referenced: a callback may create a tween and make `order_` reallocate. The list
    // does not shrink during the walk, since only the outermost `Leave` compacts it.
    const Handle e = order_[k];
    if (!IsTopLevel(e)) continue;
    if (At(e.index).kind == TweenKind::Sequence)
      PlaySequence(e.index, dt, false);
    else
      PlayTween(e.index, dt, false);
  }
  advancing_ = false;
  Leave(true);
}

// `elapsed` includes the delay. With `finishing` the delay and the remaining time are skipped and
// the final value is written at once.
void TweenPool::PlayTween(std::uint32_t i, float dt, bool finishing) {
  TweenSlot& s = At(i);
  if (!TargetAlive(s)) {
    KillSlot(i);
    return;
  }
  const int loops = EffectiveLoops(s);
  if (finishing) {
    if (!s.started && !Capture(i)) return;
    int pass = loops - 1;
    if (loops < 0) {
      float t = std::max(0.0f, s.elapsed - s.delay);
      // An endless tween has no last loop, so it completes at the end of the pass it is in. With 1
      // s Yoyo passes, t = 1.4 is in pass 1 and ends at `from`.
      pass = static_cast<int>(std::fmod(std::floor(t / s.duration), 2.0f));
    }
    if (!Apply(i, PassEnd(s, pass))) return;
    Finish(i);
    return;
  }
  s.elapsed += dt;
  if (!Reached(s.elapsed, s.delay)) return;
  if (!s.started && !Capture(i)) return;
  float t = std::max(0.0f, s.elapsed - s.delay);
  if (loops > 0) {
    // The end value is written exactly rather than sampled, so the target does not stop just short
    // of it.
    if (Reached(t, s.duration * static_cast<float>(loops))) {
      if (Apply(i, PassEnd(s, loops - 1))) Finish(i);
      return;
    }
  } else {
    // Endless: keep the clock within one period so that precision does not wear out.
    const float period = s.duration * (s.loopType == LoopType::Yoyo ? 2.0f : 1.0f);
    if (t >= period) {
      // Only whole periods are taken off. Yoyo's period is two passes, which preserves the
      // direction: with 2 s passes, t = 9 becomes 1.
      const float shift = std::floor(t / period) * period;
      s.elapsed -= shift;
      t -= shift;
    }
  }
  Apply(i, Sample(s, t));
}

void TweenPool::PlaySequence(std::uint32_t i, float dt, bool finishing) {
  TweenSlot& s = At(i);
  // A callback can kill this sequence while it plays; a changed generation reveals that after the
  // call returns.
  const std::uint32_t gen = s.generation;
  if (!TargetAlive(s)) {
    KillSlot(i);
    return;
  }
  // Slots are not released while playback runs, so the mark can always be taken off.
  struct PlayingMark {
    TweenSlot& slot;
    // `Complete` reads this mark to avoid starting a second playback of the same sequence from
    // inside one of its callbacks.
    explicit PlayingMark(TweenSlot& sl) : slot(sl) { slot.playing = true; }
    ~PlayingMark() { slot.playing = false; }
  } mark(s);
  float remaining = finishing ? std::numeric_limits<float>::infinity() : dt;
  if (!s.started) {
    if (!finishing) {
      s.elapsed += dt;
      if (!Reached(s.elapsed, s.delay)) return;
      // Time beyond the delay is not lost: a 0.5 s delay reached at 0.6 starts the timeline with
      // 0.1 s to play.
      remaining = std::max(0.0f, s.elapsed - s.delay);
    }
    s.started = true;
    s.pass = 0;
    s.pos = 0;
    s.freshPass = true;
  }
  const float length = s.duration;
  const int loops = EffectiveLoops(s);
  // Each round plays at most the rest of one pass. With length 1, position 0.8 and 0.5 s to spend,
  // a Restart loop plays 0.8 to 1, then 0 to 0.3 of the next pass.
  for (;;) {
    const bool backward = s.loopType == LoopType::Yoyo && (s.pass & 1);
    const float room = length - s.pos;
    const bool passEnds = finishing || Reached(remaining, room);
    const float newPos = passEnds ? length : s.pos + remaining;
    // Only the first pass and restarted ones begin before time 0. A Yoyo turn begins exactly where
    // the last pass ended, so a callback at the turning point does not run twice.
    const float p0 = backward ? length - s.pos : (s.freshPass ? kNever : s.pos);
    const float p1 = backward ? length - newPos : newPos;
    s.freshPass = false;
    if (!Render(i, p0, p1, !backward)) return;
    if (s.generation != gen || s.state != SlotState::Alive) return;
    s.pos = newPos;
    // A step's callback asked for completion: the rest of this pass is rendered first, then any
    // remaining loops, with their callbacks.
    if (s.completeRequested && !finishing) {
      finishing = true;
      remaining = std::numeric_limits<float>::infinity();
      if (!passEnds) continue;
    }
    if (!passEnds) return;
    remaining -= room;
    // A finite sequence ends after its last pass, even when finishing; an endless one ends only
    // when finishing, at the end of the current pass.
    if (loops > 0 ? s.pass + 1 >= loops : finishing) {
      Finish(i);
      return;
    }
    // Endless loops keep only the pass's parity, which is all the direction needs, so the counter
    // cannot overflow.
    s.pass = loops > 0 ? s.pass + 1 : (s.pass + 1) & 1;
    s.pos = 0;
    if (s.loopType == LoopType::Restart) {
      s.freshPass = true;
      if (!Rewind(i) || s.generation != gen || s.state != SlotState::Alive) return;
    }
    // With the time used up, the new pass waits for the next advance; its steps at time 0 run
    // then, because `freshPass` is still set.
    if (!finishing && remaining <= kSlack) return;
  }
}

// Plays a sequence's timeline from p0 to p1. Returns false once the sequence has been killed
// on the way.
bool TweenPool::Render(std::uint32_t seq, float p0, float p1, bool forward) {
  TweenSlot& s = At(seq);
  const std::uint32_t gen = s.generation;
  auto seqAlive = [&] { return s.generation == gen && s.state == SlotState::Alive; };
  for (std::uint32_t c = forward ? s.firstChild : s.lastChild; c != kNoSlot;) {
    TweenSlot& ch = At(c);
    const std::uint32_t self = c;
    c = forward ? ch.next : ch.prev;
    if (ch.state != SlotState::Alive) continue;
    const float span = Span(ch);
    const float end = ch.at + span;
    // Forward, a step plays if the window reaches its start and had not already passed its end;
    // backward the roles swap. A callback at 1 runs for the window 0.5 to 1 but not for 1 to 1.5.
    const bool touched =
        forward ? !Reached(p0, end) && Reached(p1, ch.at) : !ReachedBack(p0, ch.at) && ReachedBack(p1, end);
    if (!touched) continue;
    if (ch.kind == TweenKind::Callback) {
      if (ch.onComplete) Guard(ch.onComplete);
      if (!seqAlive()) return false;
      continue;
    }
    if (!TargetAlive(ch)) {
      // One lost target ends the whole sequence, without its completion, while a step whose getter
      // or setter throws drops out alone.
      KillSlot(seq);
      return false;
    }
    if (!ch.started && !Capture(self)) continue;
    float tau;
    bool ends = false;
    if (forward) {
      ends = Reached(p1, end);
      // The full span makes `Sample` return the step's exact final value, even when the window
      // jumps far past it.
      tau = ends ? span : std::clamp(p1 - ch.at, 0.0f, span);
    } else {
      tau = ReachedBack(p1, ch.at) ? 0.0f : std::clamp(p1 - ch.at, 0.0f, span);
    }
    if (!Apply(self, Sample(ch, tau))) continue;
    // A step's completion runs only when playback passes its end going forward. The state is
    // checked because the setter just called may have killed the step.
    if (ends && ch.onComplete && ch.state == SlotState::Alive) {
      Guard(ch.onComplete);
      if (!seqAlive()) return false;
    }
  }
  return true;
}

// Puts every started tween of a sequence back to its start, latest first, so that the
// earliest one decides a value that several tweens share.
bool TweenPool::Rewind(std::uint32_t seq) {
  for (std::uint32_t c = At(seq).lastChild; c != kNoSlot;) {
    TweenSlot& ch = At(c);
    const std::uint32_t self = c;
    c = ch.prev;
    // Steps that have not played yet have no captured start to return to.
    if (ch.state != SlotState::Alive || ch.kind == TweenKind::Callback || !ch.started) continue;
    if (!TargetAlive(ch)) {
      KillSlot(seq);
      return false;
    }
    Apply(self, ch.from);
  }
  return true;
}

void TweenPool::Complete(std::uint32_t i) {
  TweenSlot& s = At(i);
  if (s.parent != kNoSlot) {
    KillSlot(i);  // a sequence's step: the sequence decides its values
    return;
  }
  if (s.kind != TweenKind::Sequence) {
    // No time is added: `finishing` alone makes the tween write its final value and end.
    PlayTween(i, 0.0f, true);
  } else if (s.playing) {
    // Completed from one of its own callbacks: the running playback goes on to the end.
    s.completeRequested = true;
  } else {
    PlaySequence(i, 0.0f, true);
  }
}

// Ends a tween or sequence that reached its end: dead first, so that its handle is stale and
// a kill inside the completion is harmless.
void TweenPool::Finish(std::uint32_t i) {
  TweenSlot& s = At(i);
  if (s.state != SlotState::Alive) return;
  KillSlot(i);
  // The function is still in the dead slot here: the public kill methods and `Advance` run between
  // `Enter` and `Leave`, so the slot is queued, not emptied.
  if (s.onComplete) Guard(s.onComplete);
}

// ---------------------------------------------------------------------------------------
// Kills and release

void TweenPool::Kill(Handle h, bool complete) {
  if (!Find(h)) return;
  Enter();
  if (complete)
    Complete(h.index);
  else
    KillSlot(h.index);
  // A single kill skips the compaction and its walk over the whole list; `orderStale_` stays set
  // for a later `Leave`.
  Leave(false);
}

void TweenPool::KillAll(bool complete) {
  Enter();
  if (complete) {
    // Tweens created by these completions are not completed in turn; the slot loop below kills
    // them.
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n && k < order_.size(); ++k) {
      const Handle e = order_[k];
      if (IsTopLevel(e)) Complete(e.index);
    }
  }
  for (std::uint32_t i = 0; i < count_; ++i) {
    TweenSlot& s = At(i);
    // Steps die with their sequence. One that was asked to complete from its own callback is left
    // alone, as its running playback will finish it.
    if (s.state == SlotState::Alive && s.parent == kNoSlot && !s.completeRequested) KillSlot(i);
  }
  Leave(true);
}

int TweenPool::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  // `IFadeable` is not an `Object`, so the target is cast across to the interface before the
  // pointers can be compared.
  const IFadeable* fadeable = dynamic_cast<const IFadeable*>(target);
  auto matches = [&](const TweenSlot& s) {
    if (s.hasLink && s.link.get() == target) return true;
    if (s.kind == TweenKind::Fade) return fadeable && s.fadeable.get() == fadeable;
    return s.node && static_cast<const Object*>(s.node.get()) == target;
  };
  Enter();
  int killed = 0;
  const std::size_t n = order_.size();
  for (std::size_t k = 0; k < n && k < order_.size(); ++k) {
    const Handle e = order_[k];
    if (!IsTopLevel(e)) continue;
    const TweenSlot& s = At(e.index);
    bool hit = matches(s);
    // One living step on the target is enough to take the whole sequence, which then counts as a
    // single kill.
    for (std::uint32_t c = s.firstChild; !hit && c != kNoSlot; c = At(c).next)
      hit = At(c).state == SlotState::Alive && matches(At(c));
    if (!hit) continue;
    ++killed;
    if (complete)
      Complete(e.index);
    else
      KillSlot(e.index);
  }
  Leave(true);
  return killed;
}

int TweenPool::ActiveCount() {
  int n = 0;
  for (const Handle& e : order_)
    if (IsTopLevel(e)) ++n;
  return n;
}

void TweenPool::Leave(bool compact) {
  // Inside a callback an outer call is still walking slots and `order_`, so cleanup waits for the
  // outermost level.
  if (--busy_ > 0) return;
  if (compact && orderStale_) {
    orderStale_ = false;
    std::size_t w = 0;
    // Living top-level entries slide forward in place, which preserves creation order and thus the
    // order of play.
    for (const Handle& e : order_)
      if (IsTopLevel(e)) order_[w++] = e;
    order_.resize(w);
  }
  // Releasing runs destructors of captured state, which may kill tweens in turn.
  ++busy_;
  while (!graveyard_.empty()) {
    std::uint32_t i = graveyard_.back();
    // The index is taken off before the release, as destructors may queue further slots; the loop
    // runs until none are left.
    graveyard_.pop_back();
    Release(i);
  }
  --busy_;
}

void TweenPool::KillSlot(std::uint32_t i) {
  TweenSlot& s = At(i);
  // A second kill does nothing, so a slot is not queued for release twice.
  if (s.state != SlotState::Alive) return;
  s.state = SlotState::Dead;
  // Changing the generation here makes handles stale at once, though the slot's contents may stay
  // until release.
  BumpGeneration(s);
  for (std::uint32_t c = s.firstChild; c != kNoSlot; c = At(c).next) {
    TweenSlot& ch = At(c);
    if (ch.state == SlotState::Alive) {
      ch.state = SlotState::Dead;
      BumpGeneration(ch);
    }
  }
  // A step of a sequence stays in its list until the sequence goes.
  if (s.parent != kNoSlot) return;
  orderStale_ = true;
  if (busy_ == 0)
    Release(i);
  else
    graveyard_.push_back(i);
}

void TweenPool::Release(std::uint32_t i) {
  for (std::uint32_t c = At(i).firstChild; c != kNoSlot;) {
    // Read before the release, which resets the step's links.
    std::uint32_t next = At(c).next;
    ReleaseOne(c);
    c = next;
  }
  ReleaseOne(i);
}

void TweenPool::ReleaseOne(std::uint32_t i) {
  TweenSlot& s = At(i);
  const std::uint32_t generation = s.generation;
  s = TweenSlot{};
  // The generation survives the reset, so handles to the former tween do not match the slot's next
  // user. The slot joins `free_` only after its old contents are destroyed, so a destructor that
  // creates a tween cannot be given this one.
  s.generation = generation;
  free_.push_back(i);
}

}  // namespace rg::detail
