/*
 * Looks the rectangle up afresh on each call, so callers must handle null.
 */
#include "platform/widgets/Graphic.h"

#include "platform/scene/SceneNode.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

RectTransform* Graphic::Rect() const { return Node().GetComponent<RectTransform>(); }

}  // namespace rg
