/*
 * Owns the coroutine handles of a scene's waiting routines and steps them. Start runs a routine to
 * its first wait and stores what is left; ResumeDue then walks the stored entries, ends those
 * whose owner is gone and steps those that are due. Step destroys the handle of a routine that
 * finishes or throws, so an entry it returns false for must not be kept.
 */
#include "platform/scene/RoutineScheduler.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_) e.handle.destroy();
  for (auto& e : started_) e.handle.destroy();
  entries_.clear();
  started_.clear();
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
  // Tested first because owner is a plain pointer, which may be followed only while life still
  // holds.
  return !e.life || e.owner->IsDestroyRequested() || !e.owner->NodePtr()->ActiveInHierarchy() ||
         e.owner->routineEpoch_ != e.epoch;
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return;
  if (!owner.NodePtr() || !owner.Node().ActiveInHierarchy()) {
    Log::Error(Log::Cat("Routine not started: node '", owner.NodePtr() ? owner.Node().Path() : "?",
                        "' is inactive (component ", owner.TypeName(), ")"));
    return;
  }
  // The epoch is read before the first step, so StopAllRoutines called within that step ends this
  // routine too, at the next pass.
  Entry e{routine.Release(), &owner, Ref<Component>(&owner), owner.routineEpoch_};
  if (!Step(e)) return;
  (resuming_ ? started_ : entries_).push_back(e);
}

bool RoutineScheduler::Step(Entry& e) {
  e.handle.resume();
  auto& promise = e.handle.promise();
  if (promise.exception) {
    try {
      std::rethrow_exception(promise.exception);
    } catch (const std::exception& ex) {
      Scene::ReportException(*e.owner, "routine", ex.what());
    } catch (...) {
      Scene::ReportException(*e.owner, "routine", "unknown exception");
    }
    e.handle.destroy();
    return false;
  }
  if (e.handle.done()) {
    e.handle.destroy();
    return false;
  }
  return true;
}

void RoutineScheduler::ResumeDue() {
  resuming_ = true;
  const double now = Time::Now();
  const auto frame = Time::FrameCount();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry e = entries_[i];
    bool alive = true;
    if (OwnerGone(e)) {
      e.handle.destroy();
      alive = false;
    } else {
      // The slack lets a deadline of 2.0 be met by a frame time of 1.9999995.
      const auto& p = e.handle.promise();
      // Float frame times summed over many frames fall a hair short of exact deadlines.
      if (p.suspendFrame < frame && now + 1e-6 >= p.resumeAt) alive = Step(e);
    }
    // Compacts in place and keeps start order: if B of A, B, C ends, C moves to slot 1 and the
    // list shrinks to 2.
    if (alive) entries_[kept++] = e;
  }
  entries_.resize(kept);
  resuming_ = false;
  for (auto& e : started_) entries_.push_back(e);
  started_.clear();
}

}  // namespace rg
