#include "ui/PauseWhileShown.h"

#include "platform/runtime/Engine.h"

namespace rg {

namespace {
// The shown nodes that hold the pause, per engine.
struct PauseHolds {
  int count = 0;
};
}  // namespace

void PauseWhileShown::OnEnable() {
  Engine::CurrentRunState<PauseHolds>().count++;
  if (Engine* engine = Engine::Current()) engine->SetPaused(true);
}

void PauseWhileShown::OnDisable() {
  int& count = Engine::CurrentRunState<PauseHolds>().count;
  if (--count > 0) return;
  count = 0;
  if (Engine* engine = Engine::Current()) engine->SetPaused(false);
}

}  // namespace rg
