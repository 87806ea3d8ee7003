/*
 * Routes service access to one state object: the one an engine put in use, or a shared fallback
 * while none is. Configuring replaces the parts of whichever state is current.
 */
#include "platform/services/Services.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/LevelCompletion.h"

namespace rg {

namespace {
Services::State* inUse = nullptr;
}  // namespace

void Services::Use(State* state) { inUse = state; }

Services::State& Services::Current() {
  static State unowned;
  return inUse ? *inUse : unowned;
}

void Services::Configure(const std::filesystem::path& dataDir, std::unique_ptr<IHapticsBackend> haptics,
                         Analytics::Clock clock) {
  // Assigning a whole new object also drops the old values, the read flag and the keys already
  // warned about.
  StoredSettings::Instance() = StoredSettings(dataDir);
  Analytics::Instance() = Analytics(dataDir, std::move(clock));
  Haptics::SetBackend(std::move(haptics));
  // Comes last because it works through the two instances assigned above.
  LevelCompletion::Recover(StoredSettings::Instance(), Analytics::Instance());
}

void Services::ConfigureForPlayer() {
  auto dir = DataDirectory();
  if (dir.empty())
    Log::Warning(
        "no data directory (set ROBOGRIP_DATA_DIR, XDG_DATA_HOME or HOME): coins are kept only "
        "until the game ends");
  Configure(dir, nullptr, &Analytics::SystemClock);
}

void Services::Reset() { Configure({}); }

}  // namespace rg
