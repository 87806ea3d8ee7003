/*
 * Forwards each impact to the backend owned by the services current at that moment, so switching
 * services also switches the backend.
 */
#include "platform/services/Haptics.h"

#include <utility>

#include "platform/services/Services.h"

namespace rg {

void Haptics::LightImpact() { Backend().LightImpact(); }

void Haptics::SetBackend(std::unique_ptr<IHapticsBackend> backend) {
  Services::Current().haptics = backend ? std::move(backend) : std::make_unique<DesktopHapticsBackend>();
}

IHapticsBackend& Haptics::Backend() { return *Services::Current().haptics; }

}  // namespace rg
