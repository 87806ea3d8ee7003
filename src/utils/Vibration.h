#pragma once

namespace rg {

/// The light haptic tick of the grab, release and shaking moments.
class Vibration {
 public:
  /// With `isVibration`, one light impact and the log line "Vibro: light"; otherwise nothing.
  static void Light(bool isVibration);
};

}  // namespace rg
