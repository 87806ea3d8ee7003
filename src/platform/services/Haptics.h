#pragma once
#include <memory>

namespace rg {

/// What produces a haptic effect on a device.
class IHapticsBackend {
 public:
  virtual ~IHapticsBackend() = default;
  /// One short, light tap.
  virtual void LightImpact() = 0;
};

/// Desktops have no vibration motor: impacts are dropped.
class DesktopHapticsBackend final : public IHapticsBackend {
 public:
  void LightImpact() override {}
};

/// Counts impacts so that tests can check them.
class RecordingHapticsBackend final : public IHapticsBackend {
 public:
  void LightImpact() override { ++lightImpacts_; }
  int LightImpacts() const { return lightImpacts_; }

 private:
  int lightImpacts_ = 0;
};

/// The haptics service game code calls, on the current services' backend (see Services); the
/// backend is the desktop one until replaced.
class Haptics {
 public:
  /// One light impact on the current backend.
  static void LightImpact();
  /// Replaces the backend; null restores the desktop one.
  static void SetBackend(std::unique_ptr<IHapticsBackend> backend);
  static IHapticsBackend& Backend();
};

}  // namespace rg
