#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

namespace rg {

class Component;

/// Runs the routines of one scene. Each frame resumes, in start order, those whose wait is
/// over; a routine whose component is gone, inactive or stopped is ended instead.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` until its first wait and keeps it if it is not done.
  void Start(Component& owner, Routine routine);
  void ResumeDue();
  void Clear();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    Ref<Component> life;
    std::uint32_t epoch;
  };
  // Resumes one routine; false when it is finished (and destroyed).
  bool Step(Entry& e);
  bool OwnerGone(const Entry& e) const;

  std::vector<Entry> entries_;
  std::vector<Entry> started_;  // started while a pass runs; joined after it
  bool resuming_ = false;
};

}  // namespace rg
