#pragma once
// Storage and playback behind `Tweens`, `Tween` and `Sequence`. Game code uses those; this
// header is for the tween folder itself.
//
// Sections: slot layout; the pool (creation, options, sequences building, playback, kills).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/IFadeable.h"

namespace rg {

class SceneNode;

namespace detail {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

enum class TweenKind : std::uint8_t {
  Move,
  LocalMove,
  Rotate,
  LocalRotate,
  Scale,
  Fade,
  Float,
  Callback,  // a point on a sequence's timeline
  Sequence,
};

enum class SlotState : std::uint8_t { Free, Alive, Dead };

/// Bit mask of the position axes a move writes.
enum : std::uint8_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7 };

/// One tween, sequence or sequence callback. Slots never move in memory (they live in
/// fixed-size chunks), so a slot stays valid while user callbacks create new tweens. What a
/// running tween reads every frame comes first and fits two cache lines.
struct alignas(64) TweenSlot {
  std::uint32_t generation = 1;
  SlotState state = SlotState::Free;
  TweenKind kind = TweenKind::Move;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  std::uint8_t axes = kAllAxes;
  bool relative = false;
  bool started = false;  // tweens: start values captured; sequences: playing
  bool hasLink = false;
  std::int32_t loops = 1;  // -1: endless
  float duration = 0;      // one loop; sequences: length of the timeline
  float delay = 0;
  float elapsed = 0;  // tweens: time since the first advance, delay included
  std::uint32_t parent = kNoSlot;
  std::array<float, 4> from{}, to{};
  Ref<SceneNode> node;

  // Sequences and their steps.
  bool freshPass = true;           // sequences: the current loop has not been rendered yet
  bool playing = false;            // sequences: inside their own playback (callbacks running)
  bool completeRequested = false;  // sequences: completed from inside their own playback
  std::int32_t pass = 0;           // sequences: loop being played (endless: only its parity counts)
  float pos = 0;                   // sequences: time into the current loop
  float at = 0;                    // in a sequence: start on the sequence's timeline
  float lastTweenAt = 0;           // sequences: where the latest tween starts (for Join)
  std::uint32_t firstChild = kNoSlot, lastChild = kNoSlot;
  std::uint32_t next = kNoSlot, prev = kNoSlot;

  Ref<IFadeable> fadeable;
  Ref<Object> link;
  std::function<void()> onComplete;  // callbacks: the callback itself
  std::function<float()> getter;
  std::function<void(float)> setter;
};

/// The one pool of tweens. Slots are reused through a free list: once the pool has grown to
/// the most tweens alive at one time, creating, playing and ending tweens allocates nothing
/// (callbacks whose captures exceed std::function's small buffer aside). Not thread-safe:
/// the engine's main thread only.
class TweenPool {
 public:
  struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };

  /// The pool of the current engine, or the pool of no engine.
  static TweenPool& Instance();
  /// Makes `pool` the one `Instance` returns; null returns to the pool of no engine.
  static void Use(TweenPool* pool);

  /// A new tween of `kind` that starts at the next `Advance`.
  Handle Create(TweenKind kind, float duration);
  /// The slot of a live handle, else null.
  TweenSlot* Find(Handle h);

  /// Adds a tween to a sequence: at `at`, or at the end when `at` is negative, or with the
  /// latest tween when `join`.
  void AddChild(Handle sequence, Handle tween, float at, bool join);
  void AddCallback(Handle sequence, std::function<void()> fn, float at);
  void AddInterval(Handle sequence, float seconds);
  void SetDelay(Handle h, float seconds);
  void SetLoops(Handle h, int loops, LoopType type);

  void Advance(float dt);
  void Kill(Handle h, bool complete);
  void KillAll(bool complete);
  int KillTweensOf(const Object* target, bool complete);
  int ActiveCount();

 private:
  static constexpr std::uint32_t kChunkBits = 10;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

  TweenSlot& At(std::uint32_t i) { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }
  bool IsTopLevel(Handle e);
  // Entry points that may run user code nest; slots killed meanwhile are released when the
  // outermost one returns, so that a running callback is never destroyed under itself.
  void Enter() { ++busy_; }
  void Leave(bool compact);

  void PlayTween(std::uint32_t i, float dt, bool finishing);
  void PlaySequence(std::uint32_t i, float dt, bool finishing);
  bool Render(std::uint32_t seq, float p0, float p1, bool forward);
  bool Rewind(std::uint32_t seq);
  void Complete(std::uint32_t i);
  void Finish(std::uint32_t i);

  bool TargetAlive(const TweenSlot& s) const;
  bool Capture(std::uint32_t i);
  std::array<float, 4> Sample(const TweenSlot& s, float tau) const;
  std::array<float, 4> PassEnd(const TweenSlot& s, int pass) const;
  bool Apply(std::uint32_t i, const std::array<float, 4>& v);
  bool Guard(const std::function<void()>& fn);

  void KillSlot(std::uint32_t i);
  void Release(std::uint32_t i);
  void ReleaseOne(std::uint32_t i);

  std::vector<std::unique_ptr<TweenSlot[]>> chunks_;
  std::uint32_t count_ = 0;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> graveyard_;
  std::vector<Handle> order_;  // top-level tweens and sequences in creation order
  bool orderStale_ = false;    // order_ holds entries of tweens that ended or joined a sequence
  int busy_ = 0;
  bool advancing_ = false;
};

}  // namespace detail
}  // namespace rg
