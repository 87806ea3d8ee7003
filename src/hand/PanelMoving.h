#pragma once
#include <cstdint>

#include "common/TransformStart.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// A surface the arm's target rests on and slides over: a flat panel or a spherical shell.
/// Its node needs a collider on the "Utils" layer and a `TransformStart`.
class PanelMoving : public Component {
 public:
  enum class TypeSurface : std::int32_t { Panel = 0, Sphere = 1 };

  void Awake() override;

  /// Glides to the start position plus `offset` over 0.5 s.
  void MoveTo(Vec3 offset);
  /// Shows `borderScotch` and glides to `pointScotch` over 0.5 s.
  void MoveToScotch();
  /// Glides back to the start position over 0.5 s.
  void MoveToStart();
  /// Switches the panel on: a flat one glides to its start position (0.5 s), a sphere grows
  /// to its start scale (3 s).
  void Activate();
  /// Switches the panel off; a sphere then shrinks to nothing over 0.5 s.
  void Deactivate();

  /// The pose the panel started with; null when the node has no `TransformStart`.
  rg::TransformStart* TransformStart() const { return _transformStart.get(); }

  Ref<SceneNode> pointScotch;
  Ref<SceneNode> borderScotch;
  TypeSurface typeSurface = TypeSurface::Panel;

 private:
  Ref<rg::TransformStart> _transformStart;
};

}  // namespace rg
