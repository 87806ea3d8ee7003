/*
 * Answers whether debug mode is on by joining two sources: a flag kept with the engine's run and a
 * stored integer.
 */
#include "ui/DebugMode.h"

#include "platform/runtime/Engine.h"
#include "platform/services/StoredSettings.h"

namespace rg {

namespace {
struct ForcedDebugMode {
  bool on = false;
};
}  // namespace

bool DebugMode::On() {
  return Engine::CurrentRunState<ForcedDebugMode>().on || StoredSettings::Instance().GetInt(kSettingKey) != 0;
}

void DebugMode::SetForced(bool forced) { Engine::CurrentRunState<ForcedDebugMode>().on = forced; }

}  // namespace rg
