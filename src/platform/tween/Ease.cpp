/*
 * Turns linear progress into eased progress with one stateless formula per curve. The Out formulas
 * are the In formulas mirrored through 1 - t, and the InOut ones join two half-size pieces at t =
 * 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace rg {

namespace {
// Overshoot of the Back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
// Each half of InOutBack is drawn at half height, so it takes a larger constant to overshoot
// visibly.
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float EaseValue(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * Mathf::Pi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * Mathf::Pi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * Mathf::Pi));
    case Ease::InBack:
      // Dips below 0 first: t = 0.25 gives about -0.064.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float s = 2.0f * t;
        return 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut);
      }
      // Here s runs from -1 to 0, giving 0.5 at the join and 1 at the end.
      float s = 2.0f * t - 2.0f;
      return 0.5f * (s * s * ((kBackInOut + 1.0f) * s + kBackInOut) + 2.0f);
    }
  }
  return t;
}

}  // namespace rg
