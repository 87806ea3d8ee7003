#pragma once
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace rg {

class SceneNode;

/// One pointer event in screen pixels (origin bottom-left, y up).
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 delta;                        // movement since the last event of this pointer
  Vec2 pressPosition;                // where the press began
  SceneNode* pressTarget = nullptr;  // node that received the press (for drags and releases)
  bool hitWorld = false;             // the target was hit through the camera ray, not the UI
  Vec3 worldPosition;                // hit point when hitWorld
};

// Components that want pointer events implement these. The event system sends press,
// release and drag to the components of the hit node; drag and release go to the node that
// got the press; a click is a release over the node that got the press.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Hit-tests the user interface: the topmost widget node under a screen point that takes
/// pointer events, or null. The widgets facility provides it; the event system asks it
/// before casting the camera ray into the 3D scene.
class IUiRaycaster {
 public:
  virtual ~IUiRaycaster() = default;
  virtual SceneNode* RaycastUi(Vec2 screenPosition) = 0;
  /// Raycasters of a higher order lie on top and are asked first.
  virtual int SortOrder() const { return 0; }
};

}  // namespace rg
