#pragma once
#include "platform/services/Haptics.h"

namespace rg {

/// Haptics on the page: the Vibration API (`navigator.vibrate`) where the browser has it,
/// nothing elsewhere (desktop browsers, iOS).
class WebHapticsBackend final : public IHapticsBackend {
 public:
  void LightImpact() override;
};

}  // namespace rg
