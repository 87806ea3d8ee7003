/*
 * One flag gates both the haptic call and its log line, so a muted call leaves no log entry.
 */
#include "utils/Vibration.h"

#include "platform/core/Log.h"
#include "platform/services/Haptics.h"

namespace rg {

void Vibration::Light(bool isVibration) {
  if (!isVibration) return;
  Haptics::LightImpact();
  Log::Info("Vibro: light");
}

}  // namespace rg
