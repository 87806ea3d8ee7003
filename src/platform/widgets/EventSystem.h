#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Ray.h"
#include "platform/scene/SceneSystem.h"

namespace rg {

class SceneNode;

/// The closest thing a ray met in the 3D scene.
struct WorldHit {
  SceneNode* node = nullptr;
  Vec3 point;
  float distance = 0;
};

/// Casts a ray into the 3D scene up to `maxDistance`; true with the hit filled in.
using WorldRaycast = std::function<bool(Scene& scene, const Ray& ray, float maxDistance, WorldHit& hit)>;

/// Sends the frame's pointer input to the scene: each new touch is hit-tested against the
/// user interface first (every registered raycaster, topmost first), then against the 3D
/// scene along the main camera's ray (by default the nearest collider, triggers included,
/// whose node takes pointer events: other colliders do not block the ray). The press goes
/// to the hit node, or to its nearest
/// ancestor when the hit node takes no pointer events itself; that node keeps the touch:
/// its drags (with the movement since the previous frame) and its release go there, and a
/// release over that same node is also a click. Each touch has its own press target.
class EventSystem : public SceneSystem {
 public:
  explicit EventSystem(Scene& scene);

  /// Adds a UI hit test (a canvas registers itself while enabled).
  void AddUiRaycaster(Ref<IUiRaycaster> raycaster);
  void RemoveUiRaycaster(const IUiRaycaster* raycaster);
  /// Replaces the 3D hit test (tests use stand-ins for the physics ray cast).
  void SetWorldRaycast(WorldRaycast raycast);

  struct Hit {
    SceneNode* node = nullptr;
    bool world = false;
    Vec3 point;
  };
  /// What lies under a screen point: the topmost UI node, else the first node the main
  /// camera's ray meets.
  Hit Raycast(Vec2 screenPosition);
  /// The node that a pointer's current press went to, or null.
  SceneNode* PressTarget(int pointerId) const;

  void BeforeUpdate(Scene& scene) override;
  int Order() const override { return -100; }

 private:
  struct Press {
    int pointerId = 0;
    Ref<SceneNode> target;
    Vec2 pressPosition;
  };
  struct UiEntry {
    Ref<IUiRaycaster> raycaster;
    int serial = 0;
  };

  Press* FindPress(int pointerId);

  Scene& scene_;
  std::vector<UiEntry> uiRaycasters_;
  int nextSerial_ = 0;
  WorldRaycast worldRaycast_;
  std::vector<Press> presses_;
  std::vector<Touch> touches_;  // this frame's touches, kept between frames to reuse the list
};

}  // namespace rg
