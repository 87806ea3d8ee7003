#pragma once
#include <cstdint>

namespace rg {

/// Shape of a tween's progress over one loop. "In" starts slow, "Out" ends slow.
enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

/// How a looping tween or sequence begins its next loop: from the start again, or by playing
/// the previous loop backwards (back and forth).
enum class LoopType : std::uint8_t { Restart, Yoyo };

/// Eased progress for linear progress `t` in [0, 1]: 0 at 0 and 1 at 1; the Back curves
/// overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace rg
