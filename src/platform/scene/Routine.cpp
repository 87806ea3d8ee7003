/*
 * Records in a suspended routine's promise the time and frame that RoutineScheduler::ResumeDue
 * checks before it resumes the routine.
 */
#include "platform/scene/Routine.h"

#include "platform/scene/Time.h"

namespace rg {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().resumeAt = Time::Now() + static_cast<double>(seconds);
  // Makes even a wait of 0 seconds last until a later frame.
  h.promise().suspendFrame = Time::FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().resumeAt = 0;
  h.promise().suspendFrame = Time::FrameCount();
}

}  // namespace rg
