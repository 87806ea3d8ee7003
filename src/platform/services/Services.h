#pragma once
#include <filesystem>
#include <memory>

#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/StoredSettings.h"

namespace rg {

/// The settings, analytics and haptics of one run (see `Services::Use`).
struct ServicesState {
  StoredSettings settings;
  Analytics analytics;
  std::unique_ptr<IHapticsBackend> haptics = std::make_unique<DesktopHapticsBackend>();
};

/// Points the services game code reaches through StoredSettings::Instance(),
/// Analytics::Instance() and Haptics at their data and backends. Until configured, settings
/// live in memory only, analytics events are dropped and haptics go to the desktop backend,
/// so that a test never touches the player's real files by accident. Each engine keeps the
/// services of its run and makes them current with its other state; the calls below act on
/// the current ones.
class Services {
 public:
  using State = ServicesState;
  /// Makes `state` the services reached from now on; null returns to those of no engine.
  static void Use(State* state);
  /// The services in use.
  static State& Current();

  /// Settings and analytics in `dataDir` (empty: memory only / dropped), impacts to
  /// `haptics` (null: desktop backend), analytics lines stamped by `clock` (null: no time).
  /// Settings are read afresh from the new directory on first use; what a killed run left
  /// there (temporaries, an uncommitted event) is cleaned up first.
  static void Configure(const std::filesystem::path& dataDir, std::unique_ptr<IHapticsBackend> haptics = nullptr,
                        Analytics::Clock clock = nullptr);

  /// The running game: the data directory of the environment, desktop haptics, wall clock.
  static void ConfigureForPlayer();

  /// Back to the unconfigured state: memory-only settings, no analytics, desktop haptics.
  static void Reset();
};

}  // namespace rg
