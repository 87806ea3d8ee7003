#pragma once

namespace rg {

/// Placeholder facade; the tween library fills it in.
class Tweens {
 public:
  static void Advance(float dt);
  static void KillAll(bool complete = false);
};

}  // namespace rg
