#pragma once
#include <string>

#include "platform/math/Vec2.h"
#include "platform/tween/IFadeable.h"
#include "platform/widgets/Graphic.h"

namespace rg {

/// The outline an image fills within its rectangle.
enum class ImageShape { Rect, Ellipse };

/// A rectangle or an ellipse of colour, optionally textured. Its opacity is the colour's
/// alpha, which fade tweens drive. An ellipse takes pointer events only inside its outline.
class Image : public Graphic, public IFadeable {
 public:
  float Alpha() const override { return color.a; }
  /// Sets the alpha, clamped to 0..1.
  void SetAlpha(float alpha) override;
  /// Whether the canvas point `p` lies on the image's shape (inside its rectangle, and for
  /// an ellipse inside the ellipse the rectangle holds).
  bool Covers(Vec2 p) const;

  /// Content path of the texture, empty for a flat colour.
  std::string texture;
  ImageShape shape = ImageShape::Rect;
};

}  // namespace rg
