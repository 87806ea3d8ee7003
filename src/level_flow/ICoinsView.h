#pragma once

namespace rg {

/// Shows the player's coin total. The level controller sets it as the level opens and again
/// once the finished level has paid out.
class ICoinsView {
 public:
  virtual ~ICoinsView() = default;
  virtual void SetCoins(int coins) = 0;
};

}  // namespace rg
