/*
 * Forwards impacts to one process-wide backend, created on first use; SetBackend destroys the
 * previous one, so a reference from Backend() lasts only until the next replacement.
 */
#include "platform/services/Haptics.h"

#include <utility>

namespace rg {

namespace {
std::unique_ptr<IHapticsBackend>& Current() {
  static std::unique_ptr<IHapticsBackend> backend = std::make_unique<DesktopHapticsBackend>();
  return backend;
}
}  // namespace

void Haptics::LightImpact() { Current()->LightImpact(); }

void Haptics::SetBackend(std::unique_ptr<IHapticsBackend> backend) {
  Current() = backend ? std::move(backend) : std::make_unique<DesktopHapticsBackend>();
}

IHapticsBackend& Haptics::Backend() { return *Current(); }

}  // namespace rg
