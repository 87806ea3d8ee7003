#include "platform/tween/Tweens.h"

namespace rg {
void Tweens::Advance(float) {}
void Tweens::KillAll(bool) {}
}  // namespace rg
