#include "platform/web/WebHaptics.h"

#include <emscripten.h>

namespace rg {

namespace {
// A light tap: a short pulse, as phones' own light haptics are.
// JavaScript, which the formatter would break:
// clang-format off
EM_JS(void, VibrateBriefly, (), {
  if (navigator.vibrate) navigator.vibrate(15);
});
// clang-format on
}  // namespace

void WebHapticsBackend::LightImpact() { VibrateBriefly(); }

}  // namespace rg
