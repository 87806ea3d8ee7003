#pragma once
#include <string>

#include "platform/tween/IFadeable.h"
#include "platform/widgets/Graphic.h"

namespace rg {

/// A rectangle of colour, optionally textured. Its opacity is the colour's alpha, which
/// fade tweens drive.
class Image : public Graphic, public IFadeable {
 public:
  float Alpha() const override { return color.a; }
  /// Sets the alpha, clamped to 0..1.
  void SetAlpha(float alpha) override;

  /// Content path of the texture, empty for a flat colour.
  std::string texture;
};

}  // namespace rg
