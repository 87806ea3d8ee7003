/*
 * Suspends the routine for the delay, then runs the callback, skipping an empty one.
 */
#include "common/Wait.h"

namespace rg {

Routine Wait::ForSeconds(float seconds, std::function<void()> action) {
  co_await WaitSeconds{seconds};
  if (action) action();
}

}  // namespace rg
