/*
 * Clamps an image's opacity and hit-tests canvas points, first against the rectangle and then, for
 * an ellipse, against the outline inside it.
 */
#include "platform/widgets/Image.h"

#include "platform/math/Mathf.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

void Image::SetAlpha(float alpha) { color.a = Mathf::Clamp01(alpha); }

bool Image::Covers(Vec2 p) const {
  RectTransform* rect = Rect();
  if (!rect) return false;
  const rg::Rect r = rect->WorldRect();
  if (!r.Contains(p)) return false;
  if (shape == ImageShape::Rect) return true;
  const Vec2 half = r.Size() * 0.5f;
  if (half.x <= 0 || half.y <= 0) return false;
  const Vec2 d = p - r.Center();
  // In a 200 by 100 rectangle, a point 60 right and 30 up of the centre gives 0.6 and 0.6, and
  // 0.72 is inside.
  const float x = d.x / half.x, y = d.y / half.y;
  return x * x + y * y <= 1.0f;
}

}  // namespace rg
