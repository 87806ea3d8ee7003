#pragma once

namespace rg {

/// Something with an opacity that a fade tween can drive (UI images, sprites).
class IFadeable {
 public:
  virtual ~IFadeable() = default;
  /// Opacity in 0..1.
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace rg
