#pragma once
#include "platform/math/Rgba.h"
#include "platform/scene/Component.h"

namespace rg {

class RectTransform;

/// Base of the drawable widgets: a colour and whether pointer events stop at it.
class Graphic : public Component {
 public:
  /// The widget's rectangle: the RectTransform on the same node, or null.
  RectTransform* Rect() const;

  Rgba color = Rgba::White();
  bool raycastTarget = true;
};

}  // namespace rg
