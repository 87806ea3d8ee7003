/*
 * Combines a process-wide forced flag with the stored setting, which is read on each call unless
 * forced.
 */
#include "ui/DebugMode.h"

#include "platform/services/StoredSettings.h"

namespace rg {

bool DebugMode::forced_ = false;

bool DebugMode::On() { return forced_ || StoredSettings::Instance().GetInt(kSettingKey) != 0; }

void DebugMode::SetForced(bool forced) { forced_ = forced; }

}  // namespace rg
